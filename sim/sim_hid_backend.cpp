#include "sim/sim_hid_backend.h"

#include <algorithm>

#include "platform/hid/hid_error.h"

namespace mousecfg {
namespace {

// What hidraw says for a node whose device has gone.
constexpr const char* kRemovedText = "No such device";

}  // namespace

void SimHidBackend::AddInterface(const HidInterfaceInfo& info, SimMouse& mouse) {
  std::lock_guard lock(mutex_);
  interfaces_.push_back({info, &mouse});
}

std::string SimHidBackend::AddMouse(SimMouse& mouse, std::uint16_t vendorId, std::uint16_t productId,
                                    const std::string& productString) {
  std::string path;
  {
    std::lock_guard lock(mutex_);
    path = "sim/hidraw" + std::to_string(nextPath_++);
  }
  HidInterfaceInfo info{.path = path,
                        .vendorId = vendorId,
                        .productId = productId,
                        .productString = productString,
                        .usagePage = kVendorReadUsagePage,
                        .usage = kVendorUsage,
                        .containerId = path};
  AddInterface(info, mouse);
  info.usagePage = kVendorWriteUsagePage;
  AddInterface(info, mouse);
  return path;
}

void SimHidBackend::RemovePath(const std::string& path) {
  std::vector<SimMouse*> gone;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(interfaces_, [&](const Interface& entry) { return entry.info.path == path; });
    std::erase_if(handles_, [&](const auto& handle) {
      const bool left = std::none_of(interfaces_.begin(), interfaces_.end(),
                                     [&](const Interface& entry) { return entry.mouse == handle.second; });
      if (left) {
        gone.push_back(handle.second);
        goneHandles_.insert(handle.first);
      }
      return left;
    });
  }
  for (SimMouse* mouse : gone) mouse->WakeInputReaders();
}

std::vector<HidInterfaceInfo> SimHidBackend::Enumerate() {
  std::lock_guard lock(mutex_);
  std::vector<HidInterfaceInfo> result;
  for (const Interface& entry : interfaces_) result.push_back(entry.info);
  return result;
}

HidHandle SimHidBackend::Open(const std::string& path, HidOpenMode) {
  std::lock_guard lock(mutex_);
  const auto found = std::find_if(interfaces_.begin(), interfaces_.end(),
                                  [&](const Interface& entry) { return entry.info.path == path; });
  if (found == interfaces_.end()) return FailHid("no simulated device at " + path);
  const HidHandle handle = nextHandle_++;
  handles_.emplace(handle, found->mouse);
  return handle;
}

void SimHidBackend::Close(HidHandle handle) {
  SimMouse* mouse = MouseOf(handle);
  {
    std::lock_guard lock(mutex_);
    handles_.erase(handle);
  }
  if (mouse != nullptr) mouse->WakeInputReaders();
}

SimMouse* SimHidBackend::MouseOf(HidHandle handle) {
  std::lock_guard lock(mutex_);
  const auto found = handles_.find(handle);
  return found == handles_.end() ? nullptr : found->second;
}

int SimHidBackend::FailNoMouse(HidHandle handle) const {
  std::lock_guard lock(mutex_);
  if (goneHandles_.contains(handle)) return FailHid(kRemovedText, HidErrorCause::kDeviceGone);
  return FailHid("no such handle");
}

int SimHidBackend::SetFeatureReport(HidHandle handle, const std::uint8_t* report, std::size_t length) {
  SimMouse* mouse = MouseOf(handle);
  if (mouse == nullptr) return FailNoMouse(handle);
  if (mouse->Unplugged()) return FailHid(kRemovedText, HidErrorCause::kDeviceGone);
  if (!mouse->TakeFeatureReport({report, length})) {
    // The mouse may have gone in the meantime.
    if (mouse->Unplugged()) return FailHid(kRemovedText, HidErrorCause::kDeviceGone);
    return FailHid("the mouse did not take the report");
  }
  return static_cast<int>(length);
}

int SimHidBackend::GetFeatureReport(HidHandle handle, std::uint8_t* report, std::size_t length) {
  SimMouse* mouse = MouseOf(handle);
  if (mouse == nullptr) return FailNoMouse(handle);
  if (mouse->Unplugged()) return FailHid(kRemovedText, HidErrorCause::kDeviceGone);
  if (length == 0 || report[0] != SimMouse::kCommandReportId) return FailHid("no such feature report");
  if (!mouse->GiveFeatureReport({report, length})) return FailHid("get feature report failed");
  return static_cast<int>(std::min(length, SimMouse::kReportSize));
}

int SimHidBackend::ReadInputReport(HidHandle handle, std::uint8_t* report, std::size_t length,
                                   std::stop_token stop) {
  SimMouse* mouse = MouseOf(handle);
  if (mouse == nullptr) return FailNoMouse(handle);
  const auto input = mouse->WaitInputReport(stop, [&] { return MouseOf(handle) == nullptr; });
  if (input) {
    const std::size_t count = std::min(length, input->size());
    std::copy_n(input->begin(), count, report);
    return static_cast<int>(count);
  }
  if (mouse->Unplugged()) return FailHid(kRemovedText, HidErrorCause::kDeviceGone);
  if (MouseOf(handle) == nullptr) return FailNoMouse(handle);
  return 0;
}

std::string SimHidBackend::LastError() const { return LastHidError(); }

HidErrorCause SimHidBackend::LastErrorCause() const { return LastHidErrorCause(); }

int SimHidBackend::OpenHandleCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(handles_.size());
}

}  // namespace mousecfg
