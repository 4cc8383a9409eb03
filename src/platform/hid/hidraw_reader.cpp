#include "platform/hid/hidraw_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/hid/hid_error.h"

namespace mousecfg {
namespace {

int FailHidErrno(const std::string& what) {
  const int error = errno;
  return FailHid(what + ": " + std::strerror(error), HidrawErrorCause(error, true));
}

}  // namespace

std::unique_ptr<HidrawReader> HidrawReader::Open(const std::string& path) {
  const int node = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (node < 0) {
    FailHidErrno("cannot open " + path);
    return nullptr;
  }
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    FailHidErrno("no eventfd");
    ::close(node);
    return nullptr;
  }
  return std::unique_ptr<HidrawReader>(new HidrawReader(node, wake));
}

HidrawReader::~HidrawReader() {
  ::close(node_);
  ::close(wake_);
}

void HidrawReader::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
}

void HidrawReader::Cancel() {
  cancelled_ = true;
  Wake();
}

int HidrawReader::Read(std::uint8_t* report, std::size_t length, std::stop_token stop) {
  std::stop_callback wakeOnStop(stop, [this] { Wake(); });
  bool hungUp = false;
  for (;;) {
    if (cancelled_) return FailHid("the handle was closed");
    if (stop.stop_requested()) return 0;
    const ssize_t got = ::read(node_, report, length);
    if (got > 0) return static_cast<int>(got);
    if (got == 0) return FailHid("the device gave no more reports");
    if (errno != EAGAIN && errno != EINTR) return FailHidErrno("read input report failed");
    if (hungUp) return FailHid("the device is gone", HidErrorCause::kDeviceGone);

    pollfd fds[2] = {{node_, POLLIN, 0}, {wake_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return FailHidErrno("poll failed");
    }
    if ((fds[1].revents & POLLIN) != 0) {
      std::uint64_t count = 0;  // a stale wake from an earlier stop is dropped here
      [[maybe_unused]] const ssize_t n = ::read(wake_, &count, sizeof count);
    }
    // A node whose device went away reports an error or a hang-up; the next read says why.
    hungUp = (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (fds[0].revents & POLLIN) == 0;
  }
}

}  // namespace mousecfg
