#pragma once
// Access to HID devices: list the top-level collections present, open one by path, exchange
// feature and input reports. Every call that can fail returns -1 and leaves a text in
// LastError(), in the manner of hidapi, and a cause in LastErrorCause().
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

namespace mousecfg {

// An open device path. 0 means "no handle"; Open gives -1 when it fails.
using HidHandle = int;
inline constexpr HidHandle kNoHidHandle = 0;
inline constexpr HidHandle kFailedHidHandle = -1;

inline bool IsOpenHidHandle(HidHandle handle) { return handle > 0; }

// One top-level collection of a device, as enumeration lists it. Several collections may share
// one path (on hidraw both vendor collections of a mouse usually are one device node).
struct HidInterfaceInfo {
  std::string path;
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::string productString;  // UTF-8
  std::uint16_t usagePage = 0;
  std::uint16_t usage = 0;
  // Equal for all collections of one physical device (a USB device with several interfaces
  // shows several paths); empty when unknown, then the path alone identifies the device.
  std::string containerId;
};

enum class HidOpenMode { kInspect, kRead, kWrite };

// Why a call failed: the device has gone (its node removed, the mouse unplugged), after which
// nothing sent to it can arrive, or anything else (a stall, a refused report, a bad handle).
enum class HidErrorCause { kOther, kDeviceGone };

class HidBackend {
 public:
  virtual ~HidBackend() = default;

  virtual std::vector<HidInterfaceInfo> Enumerate() = 0;
  // A handle > 0, or -1. The same path may be open several times at once.
  virtual HidHandle Open(const std::string& path, HidOpenMode mode) = 0;
  // Closing 0, -1 or an unknown handle does nothing. A read running on the handle in another
  // thread fails, and the device is let go once it has.
  virtual void Close(HidHandle handle) = 0;

  // report[0] is the report id. Both give the number of bytes transferred (report id
  // included) or -1.
  virtual int SetFeatureReport(HidHandle handle, const std::uint8_t* report, std::size_t length) = 0;
  virtual int GetFeatureReport(HidHandle handle, std::uint8_t* report, std::size_t length) = 0;
  // Waits, on a handle opened for reading, until an input report arrives (bytes read), the read
  // fails (-1) or stop is asked (0). Nothing else ends the wait: no timer wakes it.
  virtual int ReadInputReport(HidHandle handle, std::uint8_t* report, std::size_t length,
                              std::stop_token stop) = 0;

  // Why the last failing call of this thread failed.
  virtual std::string LastError() const = 0;
  virtual HidErrorCause LastErrorCause() const = 0;
};

// The two vendor collections (usage 1 on each page) through which the program talks to a mouse:
// input reports are read on the first, feature reports are set and got on the second.
inline constexpr std::uint16_t kVendorReadUsagePage = 0xFF00;
inline constexpr std::uint16_t kVendorWriteUsagePage = 0xFF01;
inline constexpr std::uint16_t kVendorUsage = 1;

// The device-only part of a collection's identity: its container, else its path.
inline const std::string& HidDeviceKey(const HidInterfaceInfo& info) {
  return info.containerId.empty() ? info.path : info.containerId;
}

}  // namespace mousecfg
