#pragma once
// First-in first-out queue of device events, at most 100. Producers append at the back; only the
// dispatch thread takes from the front, and it waits on the queue instead of polling.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>

#include "device/events/device_event.h"

namespace mousecfg {

class DeviceEventQueue {
 public:
  static constexpr size_t kCapacity = 100;

  // false (and logged) when 100 events are queued: the new event is dropped.
  bool Push(const DeviceEvent& event);
  // A copy of the front event once there is one; it stays queued until PopFront. nullopt once
  // stop is requested.
  std::optional<DeviceEvent> WaitFront(std::stop_token stop);
  void PopFront();
  size_t Size() const;

 private:
  mutable std::mutex DeviceEventMutex;
  std::condition_variable_any changed_;
  std::deque<DeviceEvent> events_;
};

}  // namespace mousecfg
