#pragma once
// The keyboard as the program's windows expect it: an SDL scan code (the key's place, whatever the
// layout) becomes the set-1 scan code, its extended flag and the virtual key. One table; keys it
// does not list give nothing. Any thread.
#include <optional>

#include "platform/dui/window_messages.h"

namespace mousecfg {

struct KeyCode {
  UINT scanCode = 0;
  bool extended = false;
  UINT virtualKey = 0;
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

std::optional<KeyCode> KeyFromSdlScancode(int sdlScancode);

}  // namespace mousecfg
