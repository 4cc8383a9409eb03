#include "platform/hid/hid_error.h"

#include <cerrno>

namespace mousecfg {
namespace {
thread_local std::string lastError;
thread_local HidErrorCause lastCause = HidErrorCause::kOther;
}  // namespace

int FailHid(std::string text, HidErrorCause cause) {
  lastError = std::move(text);
  lastCause = cause;
  return -1;
}

std::string LastHidError() { return lastError; }

HidErrorCause LastHidErrorCause() { return lastCause; }

HidErrorCause HidrawErrorCause(int error, bool nodePresent) {
  if (error == ENODEV) return HidErrorCause::kDeviceGone;
  if ((error == EIO || error == EPIPE) && !nodePresent) return HidErrorCause::kDeviceGone;
  return HidErrorCause::kOther;
}

}  // namespace mousecfg
