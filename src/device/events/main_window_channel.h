#pragma once
// How the device layer reaches the main window's message loop from any thread. The main window
// implements it on its loop; tests implement it with a plain queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

#include "platform/hid/hid_hotplug.h"

namespace mousecfg {

// Something a message owns instead of pointing into another object.
struct WindowMessagePayload {
  virtual ~WindowMessagePayload() = default;
};

struct DeviceNoticePayload final : WindowMessagePayload {
  explicit DeviceNoticePayload(HidDeviceNotice n) : notice(std::move(n)) {}
  HidDeviceNotice notice;
};

class MainWindowChannel {
 public:
  virtual ~MainWindowChannel() = default;

  // Queues the message and returns at once.
  virtual void Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                    std::unique_ptr<WindowMessagePayload> payload = nullptr) = 0;
  // Queues the message and blocks until the main window has handled it; gives its result. Once
  // stop is requested (or the program is stopping) it returns 0 at once; the message may still
  // be handled later.
  virtual std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                             std::stop_token stop = {}) = 0;
  // Runs fn on the UI thread and waits for it. Returns false, without fn having run or ever
  // running, when stop is requested (or the program stops) before the UI thread takes it.
  virtual bool Invoke(std::function<void()> fn, std::stop_token stop = {}) = 0;
};

}  // namespace mousecfg
