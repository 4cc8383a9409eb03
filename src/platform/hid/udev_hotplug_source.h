#pragma once
// Hotplug notices from a libudev monitor on the "hidraw" subsystem.
#include <mutex>
#include <thread>

#include "platform/hid/hid_hotplug.h"

struct udev;
struct udev_monitor;

namespace mousecfg {

class UdevHotplugSource final : public HidHotplugSource {
 public:
  UdevHotplugSource() = default;
  ~UdevHotplugSource() override { Stop(); }

  // false when the monitor cannot be set up (no notices will come).
  bool Start(std::function<void(const HidDeviceNotice&)> onNotice) override;
  void Stop() override;

 private:
  void Run(std::function<void(const HidDeviceNotice&)> onNotice);

  std::mutex mutex_;
  std::thread thread_;
  ::udev* udev_ = nullptr;
  ::udev_monitor* monitor_ = nullptr;
  int wakeFd_ = -1;
};

}  // namespace mousecfg
