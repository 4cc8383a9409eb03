#pragma once
// What a key capture of the macro page hands on: every key the program receives goes to the
// target window as its own key message (wParam the virtual key, lParam the scan code), a Tab press
// as WM_RecordTabKey. The capture swallows every key, so typing reaches only the recorder or the
// step popup.
#include <optional>

#include "platform/dui/key_capture.h"

namespace mousecfg {

// The left-Ctrl event that accompanies Right Alt on some layouts; it is not a key of its own.
inline constexpr UINT kAltGrControlScanCode = 0x21D;
inline constexpr UINT kTabScanCode = 0x0F;

struct CapturedKeyMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// The message a captured key becomes; none for a key that is no key of its own.
std::optional<CapturedKeyMessage> CapturedKeyMessageOf(const KeyEvent& event);

// The recorder's capture sends (not posts) the key to target, so each key is recorded before the
// next one arrives.
void ForwardCapturedKey(const KeyEvent& event, WindowHandle target);

// The step popup's capture posts the key to its own window, whose modal loop takes it.
void PostCapturedKey(const KeyEvent& event, WindowHandle target);

}  // namespace mousecfg
