#pragma once
// Which collections of the present HID devices the program can talk to a mouse through.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/hid/hid_backend.h"

namespace mousecfg {

// Only the first interfaces an enumeration lists are looked at, when opening a mouse and when
// discovering one alike.
inline constexpr std::size_t kMaxInterfacesScanned = 100;

struct VendorInterfacePaths {
  std::string readPath;   // input reports (usage page 0xFF00)
  std::string writePath;  // feature reports (usage page 0xFF01)
};

// Groups the collections that `accepts` takes by device and gives, for every device that shows
// both vendor collections, their paths, in the order in which the enumeration completes them.
// Collections of different devices are never paired.
std::vector<VendorInterfacePaths> FindVendorInterfaces(
    const std::vector<HidInterfaceInfo>& interfaces,
    const std::function<bool(const HidInterfaceInfo&)>& accepts);

}  // namespace mousecfg
