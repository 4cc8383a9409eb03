#include "device/events/device_event_queue.h"

#include "platform/debug/debug_output.h"

namespace mousecfg {

bool DeviceEventQueue::Push(const DeviceEvent& event) {
  {
    std::lock_guard lock(DeviceEventMutex);
    if (events_.size() < kCapacity) {
      events_.push_back(event);
      changed_.notify_all();
      return true;
    }
  }
  DebugOutput("device event queue full: event of type " + std::to_string(event.Type) + " from device " +
              std::to_string(event.DeviceIndex) + " dropped");
  return false;
}

std::optional<DeviceEvent> DeviceEventQueue::WaitFront(std::stop_token stop) {
  std::unique_lock lock(DeviceEventMutex);
  if (!changed_.wait(lock, stop, [&] { return !events_.empty(); })) return std::nullopt;
  return events_.front();
}

void DeviceEventQueue::PopFront() {
  std::lock_guard lock(DeviceEventMutex);
  if (!events_.empty()) events_.pop_front();
}

size_t DeviceEventQueue::Size() const {
  std::lock_guard lock(DeviceEventMutex);
  return events_.size();
}

}  // namespace mousecfg
