#include "platform/hid/hidapi_backend.h"

#include <hidapi.h>

#include <climits>
#include <filesystem>
#include <string_view>

#include "platform/hid/hid_error.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

// hidapi's wide strings are UTF-32 here.
std::string WideToText(const wchar_t* wide) {
  if (wide == nullptr) return {};
  std::u16string utf16;
  for (; *wide != L'\0'; ++wide) {
    const auto code = static_cast<char32_t>(*wide);
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      utf16 += u'\uFFFD';
    } else if (code >= 0x10000) {
      utf16 += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(code);
    }
  }
  return Utf16ToUtf8(utf16);
}

// hidapi's own text of the last failure, else what was attempted.
std::string ErrorText(hid_device* device, std::string_view what) {
  const std::string detail = WideToText(hid_error(device));
  return detail.empty() ? std::string(what) : detail;
}

// The USB device a hidraw node belongs to, so that the nodes of its several interfaces group
// together: /sys/class/hidraw/hidrawN/device is the HID device, its parent the USB interface
// and the parent of that the USB device.
std::string ContainerOf(const hid_device_info& info) {
  if (info.bus_type != HID_API_BUS_USB || info.path == nullptr) return {};
  const std::filesystem::path node(info.path);
  std::error_code error;
  const auto hidDevice = std::filesystem::canonical(
      std::filesystem::path("/sys/class/hidraw") / node.filename() / "device", error);
  if (error) return {};
  return hidDevice.parent_path().parent_path().string();
}

}  // namespace

struct HidapiBackend::Device {
  explicit Device(hid_device* handle) : handle(handle) {}
  ~Device() { hid_close(handle); }
  hid_device* handle;
};

HidapiBackend::HidapiBackend() { hid_init(); }

HidapiBackend::~HidapiBackend() {
  devices_.clear();
  hid_exit();
}

std::vector<HidInterfaceInfo> HidapiBackend::Enumerate() {
  std::vector<HidInterfaceInfo> result;
  hid_device_info* list = hid_enumerate(0, 0);
  for (const hid_device_info* info = list; info != nullptr; info = info->next) {
    HidInterfaceInfo entry;
    entry.path = info->path != nullptr ? info->path : "";
    entry.vendorId = info->vendor_id;
    entry.productId = info->product_id;
    entry.productString = WideToText(info->product_string);
    entry.usagePage = info->usage_page;
    entry.usage = info->usage;
    entry.containerId = ContainerOf(*info);
    result.push_back(std::move(entry));
  }
  hid_free_enumeration(list);
  return result;
}

HidHandle HidapiBackend::Open(const std::string& path, HidOpenMode) {
  hid_device* device = hid_open_path(path.c_str());
  if (device == nullptr) return FailHid(ErrorText(nullptr, "open failed"));
  std::lock_guard lock(mutex_);
  if (nextHandle_ == INT_MAX) {
    hid_close(device);
    return FailHid("out of handles");
  }
  const HidHandle handle = nextHandle_++;
  devices_.emplace(handle, std::make_shared<Device>(device));
  return handle;
}

void HidapiBackend::Close(HidHandle handle) {
  std::shared_ptr<Device> device;
  {
    std::lock_guard lock(mutex_);
    const auto found = devices_.find(handle);
    if (found == devices_.end()) return;
    device = std::move(found->second);
    devices_.erase(found);
  }
}

std::shared_ptr<HidapiBackend::Device> HidapiBackend::Find(HidHandle handle) {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find(handle);
  return found == devices_.end() ? nullptr : found->second;
}

int HidapiBackend::SetFeatureReport(HidHandle handle, const std::uint8_t* report, std::size_t length) {
  const auto device = Find(handle);
  if (!device) return FailHid("no such handle");
  const int written = hid_send_feature_report(device->handle, report, length);
  return written < 0 ? FailHid(ErrorText(device->handle, "set feature report failed")) : written;
}

int HidapiBackend::GetFeatureReport(HidHandle handle, std::uint8_t* report, std::size_t length) {
  const auto device = Find(handle);
  if (!device) return FailHid("no such handle");
  const int read = hid_get_feature_report(device->handle, report, length);
  return read < 0 ? FailHid(ErrorText(device->handle, "get feature report failed")) : read;
}

int HidapiBackend::ReadInputReport(HidHandle handle, std::uint8_t* report, std::size_t length,
                                   Millis timeout) {
  const auto device = Find(handle);
  if (!device) return FailHid("no such handle");
  const auto ms = timeout.count() < 0 ? 0 : (timeout.count() > INT_MAX ? INT_MAX : timeout.count());
  const int read = hid_read_timeout(device->handle, report, length, static_cast<int>(ms));
  return read < 0 ? FailHid(ErrorText(device->handle, "read input report failed")) : read;
}

std::string HidapiBackend::LastError() const { return LastHidError(); }

}  // namespace mousecfg
