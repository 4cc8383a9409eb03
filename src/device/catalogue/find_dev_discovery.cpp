// Finding catalogue devices among the HID collections and following arrival and removal notices.
#include <algorithm>
#include <cctype>

#include "device/catalogue/find_dev.h"
#include "device/events/device_messages.h"
#include "device/transport/vendor_interfaces.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

// A product string is read into 50 UTF-16 units with the terminator; a longer one reads empty.
constexpr size_t kMaxProductStringUnits = 49;
constexpr uint8_t kDeviceCodeReportId = 7;
constexpr size_t kDeviceCodeReportLength = 16;

bool Contains(const std::vector<uint32_t>& ids, uint16_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool MatchesIds(const DeviceRecord& record, uint16_t vendorId, uint16_t productId) {
  return Contains(record.Vid, vendorId) && Contains(record.Pid, productId);
}

bool MatchesName(const DeviceRecord& record, const std::string& productString) {
  if (record.DevCmpStr != 1) return true;
  const std::string product = Utf8ToUtf16(productString).size() > kMaxProductStringUnits ? "" : productString;
  return std::find(record.DevName.begin(), record.DevName.end(), product) != record.DevName.end();
}

std::string AsciiUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsVendorCollection(const HidInterfaceInfo& info, uint16_t usagePage) {
  return info.usagePage == usagePage && info.usage == kVendorUsage;
}

}  // namespace

int FindDev::OpenCatalogDevice(size_t index) {
  if (index >= Records.size()) return 0;
  DeviceRecord& record = Records[index];
  if (record.IsOpen == 1) return 1;
  if (record.DevFolder.empty()) return 0;

  const std::vector<HidInterfaceInfo> interfaces = hid_.Enumerate();
  HidHandle read = kNoHidHandle;
  HidHandle write = kNoHidHandle;
  std::string readPath;
  std::string writePath;
  // A handle that is replaced or never paired is closed, not left open.
  const auto keep = [&](HidHandle& slot, std::string& slotPath, const std::string& path, HidOpenMode mode) {
    hid_.Close(slot);
    slot = hid_.Open(path, mode);
    slotPath = path;
  };

  for (size_t i = 0; i < std::min(interfaces.size(), kMaxInterfacesScanned); ++i) {
    const HidInterfaceInfo& info = interfaces[i];
    if (!MatchesName(record, info.productString) || !MatchesIds(record, info.vendorId, info.productId))
      continue;
    if (IsVendorCollection(info, kVendorReadUsagePage)) {
      record.HidCaps = {info.usagePage, info.usage};
      keep(read, readPath, info.path, HidOpenMode::kRead);
    } else if (IsVendorCollection(info, kVendorWriteUsagePage)) {
      keep(write, writePath, info.path, HidOpenMode::kWrite);
    } else {
      continue;
    }
    if (!IsOpenHidHandle(read) || !IsOpenHidHandle(write)) continue;

    record.IsOpen = 1;
    record.InterfacePath = AsciiUpper(info.path);
    record.HidRead = read;
    record.HidWrite = write;
    record.ReadPath = readPath;
    record.WritePath = writePath;
    if (record.DevType != kDevTypeMouse) {
      FeatureBuffer.fill(0);
      FeatureBuffer[0] = kDeviceCodeReportId;
      hid_.GetFeatureReport(write, FeatureBuffer.data(), kDeviceCodeReportLength);
      record.DeviceCode = FeatureBuffer[14] + 256 * FeatureBuffer[15];
    }
    return 1;
  }
  hid_.Close(read);
  hid_.Close(write);
  return 0;
}

int FindDev::OnDeviceArrival(const HidDeviceNotice& notice) {
  const auto ids = ParseHidNoticeIds(notice.devicePath);
  if (!ids) return 0;
  for (size_t i = 0; i < Records.size(); ++i) {
    if (Records[i].IsOpen == 0 && MatchesIds(Records[i], ids->vendorId, ids->productId) &&
        OpenCatalogDevice(i) == 1)
      return 1;
  }
  return 0;
}

// Presence is judged from the enumeration: the record's collections are still listed with its
// ids. Opening the device again would hand out new handles while the old ones are in use.
int FindDev::OnDeviceRemoval(const HidDeviceNotice& notice) {
  const auto ids = ParseHidNoticeIds(notice.devicePath);
  if (!ids) return 0;
  const std::vector<HidInterfaceInfo> interfaces = hid_.Enumerate();
  for (size_t i = 0; i < Records.size(); ++i) {
    const DeviceRecord& record = Records[i];
    if (record.DevName.empty() || record.IsOpen != 1 || !MatchesIds(record, ids->vendorId, ids->productId))
      continue;
    const auto listed = [&](const std::string& path) {
      return std::any_of(interfaces.begin(), interfaces.end(), [&](const HidInterfaceInfo& info) {
        return info.path == path && MatchesIds(record, info.vendorId, info.productId);
      });
    };
    if (listed(record.ReadPath) && listed(record.WritePath)) continue;
    CloseRecord(i);
    return 1;
  }
  return 0;
}

void FindDev::CloseRecord(size_t index) {
  DeviceRecord& record = Records[index];
  record.IsOpen = 0;
  if (BeforeRecordCloses) BeforeRecordCloses(index);
  record.InterfacePath.clear();
  record.DeviceCode = kNoDeviceCode;
  record.ReadPath.clear();
  record.WritePath.clear();
  hid_.Close(record.HidRead);
  hid_.Close(record.HidWrite);
  record.HidRead = kNoHidHandle;
  record.HidWrite = kNoHidHandle;
}

int FindDev::OnDeviceChange(unsigned code, const HidDeviceNotice& notice) {
  if (code == kDeviceArrival) {
    if (OnDeviceArrival(notice) == 1) {
      LastChangeRemoved = 0;
      return 1;
    }
    code = kDeviceRemoveComplete;
  }
  if (code == kDeviceRemoveComplete && OnDeviceRemoval(notice) == 1) {
    LastChangeRemoved = 1;
    return 1;
  }
  return 0;
}

}  // namespace mousecfg
