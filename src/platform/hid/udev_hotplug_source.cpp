#include "platform/hid/udev_hotplug_source.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace mousecfg {

bool UdevHotplugSource::Start(std::function<void(const HidDeviceNotice&)> onNotice) {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) return false;
  udev_ = udev_new();
  if (udev_ != nullptr) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (monitor_ == nullptr || wakeFd_ < 0 ||
      udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor_) < 0) {
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    if (udev_ != nullptr) udev_unref(udev_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    monitor_ = nullptr;
    udev_ = nullptr;
    wakeFd_ = -1;
    return false;
  }
  thread_ = std::thread(&UdevHotplugSource::Run, this, std::move(onNotice));
  return true;
}

void UdevHotplugSource::Stop() {
  std::lock_guard lock(mutex_);
  if (!thread_.joinable()) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
  thread_.join();
  udev_monitor_unref(monitor_);
  udev_unref(udev_);
  ::close(wakeFd_);
  monitor_ = nullptr;
  udev_ = nullptr;
  wakeFd_ = -1;
}

// Blocks on the monitor and the wake-up descriptor; nothing here waits for a time.
void UdevHotplugSource::Run(std::function<void(const HidDeviceNotice&)> onNotice) {
  pollfd fds[2] = {{udev_monitor_get_fd(monitor_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (device == nullptr) continue;
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    const char* path = udev_device_get_syspath(device);
    if (action != nullptr && path != nullptr &&
        (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0)) {
      onNotice({std::strcmp(action, "add") == 0 ? HidNoticeKind::kArrival : HidNoticeKind::kRemoval,
                node != nullptr ? node : "", path});
    }
    udev_device_unref(device);
  }
}

}  // namespace mousecfg
