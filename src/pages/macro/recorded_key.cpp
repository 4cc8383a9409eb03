#include "pages/macro/recorded_key.h"

#include "ui/main_window_messages.h"

namespace mousecfg {

void ForwardCapturedKey(const KeyEvent& event, WindowHandle target) {
  if (event.message == WM_KEYDOWN && event.scanCode == kTabScanCode) {
    // Tab would move the focus in the main window; it comes as a message of its own.
    SendMessage(target, WM_RecordTabKey, 0, kTabScanCode);
    return;
  }
  if (event.message == WM_SYSKEYDOWN && event.scanCode == kAltGrControlScanCode) return;
  SendMessage(target, event.message, event.virtualKey, CapturedScanCode(event));
}

}  // namespace mousecfg
