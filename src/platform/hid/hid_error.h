#pragma once
// The error text behind a backend's -1, kept per thread.
#include <string>

namespace mousecfg {

// Records text as this thread's last HID error and returns -1.
int FailHid(std::string text);
std::string LastHidError();

}  // namespace mousecfg
