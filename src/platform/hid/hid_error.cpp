#include "platform/hid/hid_error.h"

namespace mousecfg {
namespace {
thread_local std::string lastError;
}  // namespace

int FailHid(std::string text) {
  lastError = std::move(text);
  return -1;
}

std::string LastHidError() { return lastError; }

}  // namespace mousecfg
