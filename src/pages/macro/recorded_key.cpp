/*
 * Turns each key event of a capture into the window message it is handed on as, and sends or posts
 * it to the target window; an event with no message is dropped.
 */
#include "pages/macro/recorded_key.h"

#include "ui/main_window_messages.h"

namespace mousecfg {

std::optional<CapturedKeyMessage> CapturedKeyMessageOf(const KeyEvent& event) {
  // Tab would move the focus; it comes as a message of its own.
  if (event.message == WM_KEYDOWN && event.scanCode == kTabScanCode)
    return CapturedKeyMessage{WM_RecordTabKey, 0, kTabScanCode};
  // Only the key-down of that Ctrl event is dropped; other events pass.
  if (event.message == WM_SYSKEYDOWN && event.scanCode == kAltGrControlScanCode) return std::nullopt;
  return CapturedKeyMessage{event.message, event.virtualKey, CapturedScanCode(event)};
}

void ForwardCapturedKey(const KeyEvent& event, WindowHandle target) {
  if (const auto key = CapturedKeyMessageOf(event))
    SendMessage(target, key->message, key->wParam, key->lParam);
}

void PostCapturedKey(const KeyEvent& event, WindowHandle target) {
  if (const auto key = CapturedKeyMessageOf(event))
    PostMessage(target, key->message, key->wParam, key->lParam);
}

}  // namespace mousecfg
