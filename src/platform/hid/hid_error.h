#pragma once
// The error text and cause behind a backend's -1, kept per thread.
#include <string>

#include "platform/hid/hid_backend.h"

namespace mousecfg {

// Records text and cause as this thread's last HID error and returns -1.
int FailHid(std::string text, HidErrorCause cause = HidErrorCause::kOther);
std::string LastHidError();
HidErrorCause LastHidErrorCause();

// The cause behind errno of a failed transfer on a hidraw node. The kernel says ENODEV once the
// device is gone; a transfer cut short by the removal says EIO or EPIPE, which a live device also
// gives for a stall, so those count as gone only when the node has left /dev.
HidErrorCause HidrawErrorCause(int error, bool nodePresent);

}  // namespace mousecfg
