#include "platform/hid/hidapi_backend.h"

#include <hidapi.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>

#include "platform/hid/hid_error.h"
#include "platform/hid/hidraw_reader.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr const char* kReadHandleText = "a handle opened for reading takes no feature reports";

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

// A handle opened for reading holds a reader of its own; the others hold hidapi's device.
struct HidapiBackend::Device {
  Device(hid_device* handle, std::string path) : handle(handle), path(std::move(path)) {}
  Device(std::unique_ptr<HidrawReader> reader, std::string path)
      : path(std::move(path)), reader(std::move(reader)) {}
  ~Device() {
    if (handle != nullptr) hid_close(handle);
  }
  // Fails a feature report transfer: hidapi's text, and the cause that error (errno right
  // after the call) and the node's presence give.
  int FailTransfer(std::string_view what, int error) const {
    return FailHid(ErrorText(handle, what), HidrawErrorCause(error, NodePresent()));
  }
  bool NodePresent() const {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
  }
  hid_device* handle = nullptr;
  std::string path;
  std::unique_ptr<HidrawReader> reader;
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

HidHandle HidapiBackend::Open(const std::string& path, HidOpenMode mode) {
  std::shared_ptr<Device> device;
  if (mode == HidOpenMode::kRead) {
    auto reader = HidrawReader::Open(path);
    if (!reader) return -1;
    device = std::make_shared<Device>(std::move(reader), path);
  } else {
    hid_device* opened = hid_open_path(path.c_str());
    if (opened == nullptr) return FailHid(ErrorText(nullptr, "open failed"));
    device = std::make_shared<Device>(opened, path);
  }
  std::lock_guard lock(mutex_);
  if (nextHandle_ == INT_MAX) return FailHid("out of handles");
  const HidHandle handle = nextHandle_++;
  devices_.emplace(handle, std::move(device));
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
  if (device->reader) device->reader->Cancel();
  if (!device->NodePresent()) {
    std::lock_guard lock(mutex_);
    goneHandles_.insert(handle);
  }
}

std::shared_ptr<HidapiBackend::Device> HidapiBackend::Find(HidHandle handle) {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find(handle);
  return found == devices_.end() ? nullptr : found->second;
}

int HidapiBackend::FailNoDevice(HidHandle handle) {
  std::lock_guard lock(mutex_);
  if (goneHandles_.contains(handle)) return FailHid("the device is gone", HidErrorCause::kDeviceGone);
  return FailHid("no such handle");
}

int HidapiBackend::SetFeatureReport(HidHandle handle, const std::uint8_t* report, std::size_t length) {
  const auto device = Find(handle);
  if (!device) return FailNoDevice(handle);
  if (device->handle == nullptr) return FailHid(kReadHandleText);
  const int written = hid_send_feature_report(device->handle, report, length);
  if (written < 0) return device->FailTransfer("set feature report failed", errno);
  // A report cut short did not reach the mouse as sent.
  if (static_cast<std::size_t>(written) < length) return FailHid("feature report set only in part");
  return written;
}

int HidapiBackend::GetFeatureReport(HidHandle handle, std::uint8_t* report, std::size_t length) {
  const auto device = Find(handle);
  if (!device) return FailNoDevice(handle);
  if (device->handle == nullptr) return FailHid(kReadHandleText);
  const int read = hid_get_feature_report(device->handle, report, length);
  return read < 0 ? device->FailTransfer("get feature report failed", errno) : read;
}

int HidapiBackend::ReadInputReport(HidHandle handle, std::uint8_t* report, std::size_t length,
                                   std::stop_token stop) {
  const auto device = Find(handle);
  if (!device) return FailNoDevice(handle);
  if (!device->reader) return FailHid("the handle was not opened for reading");
  return device->reader->Read(report, length, stop);
}

std::string HidapiBackend::LastError() const { return LastHidError(); }

HidErrorCause HidapiBackend::LastErrorCause() const { return LastHidErrorCause(); }

}  // namespace mousecfg
