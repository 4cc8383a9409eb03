#include "sim/sim_hotplug.h"

#include <cstdio>

namespace mousecfg {

bool SimHotplugSource::Start(std::function<void(const HidDeviceNotice&)> onNotice) {
  std::lock_guard lock(mutex_);
  onNotice_ = std::move(onNotice);
  return true;
}

void SimHotplugSource::Stop() {
  std::lock_guard lock(mutex_);
  onNotice_ = nullptr;
}

std::string SimHotplugSource::Plug(SimMouse& mouse, std::uint16_t vendorId, std::uint16_t productId,
                                   const std::string& productString) {
  const std::string node = backend_.AddMouse(mouse, vendorId, productId, productString);
  {
    std::lock_guard lock(mutex_);
    char parent[32];
    std::snprintf(parent, sizeof parent, "0003:%04X:%04X.%04X", vendorId, productId, instance_++);
    devicePaths_[node] =
        "/sys/devices/sim/" + std::string(parent) + "/hidraw/" + node.substr(node.rfind('/') + 1);
  }
  Raise(NoticeOf(node, HidNoticeKind::kArrival));
  return node;
}

void SimHotplugSource::Unplug(const std::string& path) {
  const HidDeviceNotice notice = NoticeOf(path, HidNoticeKind::kRemoval);
  backend_.RemovePath(path);
  Raise(notice);
}

HidDeviceNotice SimHotplugSource::NoticeOf(const std::string& path, HidNoticeKind kind) const {
  std::lock_guard lock(mutex_);
  const auto found = devicePaths_.find(path);
  return {kind, path, found == devicePaths_.end() ? "" : found->second};
}

void SimHotplugSource::Raise(const HidDeviceNotice& notice) {
  std::function<void(const HidDeviceNotice&)> onNotice;
  {
    std::lock_guard lock(mutex_);
    onNotice = onNotice_;
  }
  if (onNotice) onNotice(notice);
}

}  // namespace mousecfg
