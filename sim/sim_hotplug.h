#pragma once
// Plugging and unplugging simulated mice, with the arrival and removal notices a real system
// gives: the device path names the parent HID device "0003:VVVV:PPPP.NNNN" as on Linux.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/hid/hid_hotplug.h"
#include "sim/sim_hid_backend.h"

namespace mousecfg {

class SimHotplugSource final : public HidHotplugSource {
 public:
  explicit SimHotplugSource(SimHidBackend& backend) : backend_(backend) {}

  // Notices are handed over on the thread that plugs or unplugs.
  bool Start(std::function<void(const HidDeviceNotice&)> onNotice) override;
  void Stop() override;

  // Adds the mouse with both vendor collections on one node and raises an arrival notice.
  // Returns the node's path.
  std::string Plug(SimMouse& mouse, std::uint16_t vendorId, std::uint16_t productId,
                   const std::string& productString);
  // Removes the node and raises a removal notice.
  void Unplug(const std::string& path);
  // The notice a node would give, for tests that deliver notices themselves.
  HidDeviceNotice NoticeOf(const std::string& path, HidNoticeKind kind) const;

 private:
  void Raise(const HidDeviceNotice& notice);

  SimHidBackend& backend_;
  mutable std::mutex mutex_;
  std::function<void(const HidDeviceNotice&)> onNotice_;
  std::map<std::string, std::string> devicePaths_;  // node -> device path
  int instance_ = 0;
};

}  // namespace mousecfg
