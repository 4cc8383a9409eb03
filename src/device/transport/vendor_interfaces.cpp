/*
 * Pairs each HID device's read and write vendor collections, grouped by HidDeviceKey, and lists a
 * device once, when its second collection appears.
 */
#include "device/transport/vendor_interfaces.h"

#include <map>

namespace mousecfg {

std::vector<VendorInterfacePaths> FindVendorInterfaces(
    const std::vector<HidInterfaceInfo>& interfaces,
    const std::function<bool(const HidInterfaceInfo&)>& accepts) {
  std::map<std::string, VendorInterfacePaths> partial;
  std::vector<VendorInterfacePaths> complete;
  for (const HidInterfaceInfo& info : interfaces) {
    if (info.usage != kVendorUsage || !accepts(info)) continue;
    VendorInterfacePaths& paths = partial[HidDeviceKey(info)];
    const bool wasComplete = !paths.readPath.empty() && !paths.writePath.empty();
    if (info.usagePage == kVendorReadUsagePage && paths.readPath.empty()) paths.readPath = info.path;
    if (info.usagePage == kVendorWriteUsagePage && paths.writePath.empty()) paths.writePath = info.path;
    // wasComplete stops a device that lists a collection again from being added twice; a repeated
    // usage page never replaces a path already found.
    if (!wasComplete && !paths.readPath.empty() && !paths.writePath.empty()) complete.push_back(paths);
  }
  return complete;
}

}  // namespace mousecfg
