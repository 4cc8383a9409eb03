#pragma once
// Arrival and removal notices of HID device nodes. On Linux a notice names the hidraw node and
// its sysfs path; the parent HID device in that path is named "BBBB:VVVV:PPPP.NNNN" (bus,
// vendor id, product id, instance), which is where the ids of a removed device are still found.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mousecfg {

enum class HidNoticeKind { kArrival, kRemoval };

struct HidDeviceNotice {
  HidNoticeKind kind = HidNoticeKind::kArrival;
  std::string node;        // "/dev/hidraw3"
  std::string devicePath;  // "/sys/devices/.../0003:1209:0001.0004/hidraw/hidraw3"
};

struct HidNoticeIds {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
};

// The ids of the last "BBBB:VVVV:PPPP.NNNN" component of a device path; nullopt when there is
// none.
std::optional<HidNoticeIds> ParseHidNoticeIds(std::string_view devicePath);

// A source of notices. Start hands each notice to onNotice on the source's own thread; Stop
// ends that thread and returns once no call of onNotice runs any more.
class HidHotplugSource {
 public:
  virtual ~HidHotplugSource() = default;
  virtual bool Start(std::function<void(const HidDeviceNotice&)> onNotice) = 0;
  virtual void Stop() = 0;
};

}  // namespace mousecfg
