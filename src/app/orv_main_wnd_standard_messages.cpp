// The standard window messages the main window treats before its controls see them.
#include "app/orv_main_wnd.h"
#include "device/events/device_messages.h"

namespace mousecfg {

bool COrvMainWnd::HandleStandardMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE: {
      if (CWindowWnd* box = keptMessageBox.get()) CentreOverWindow(*box);
      const WindowHandle progress = WindowRegistry::FindWindow(std::nullopt, "popApplyProgress");
      if (CWindowWnd* window = WindowRegistry::Lookup(progress)) CentreOverWindow(*window);
      return false;
    }
    case WM_CLOSE:
      // Claimed, so the window stays until the program's ending has saved and joined the threads.
      ExitApplication();
      return true;
    case WM_MOUSEACTIVATE:
      OnMouseActivateWithKeyChooser();
      ReText();
      return false;
    case WM_LBUTTONDOWN:
      OnPressWithKeyChooser(lParam);
      return false;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) FlashWindow(true);
      return false;
    case WM_MOUSEWHEEL:
      if (CControlUI* focus = FindControl("TmpFocusButton")) focus->SetFocus();
      return false;
    case WM_KEYDOWN:
      // Enter and Space never reach a focused button, which would take them for a click; an edit
      // takes them as typing (Enter ends the entry).
      return (wParam == VK_RETURN || wParam == VK_SPACE) && !FocusIsEdit();
    case WM_DEVICECHANGE:
      OnDeviceChange(wParam);
      return false;
    case WM_ACTIVATE:
      // Activated while minimised: the link may have changed meanwhile.
      if ((wParam & 0xFFFF) != 0 && (wParam >> 16) != 0) {
        SelectActiveDeviceSlot(StatusPollAfter::kFullCheck);
        RefreshLinkStateUi(LinkSync::kNone);
      }
      return false;
    case WM_TIMER:
      OnStatusPollTimer(wParam);
      return false;
    default:
      return false;
  }
}

bool COrvMainWnd::FocusIsEdit() {
  CControlUI* focus = m_PaintManager.GetFocus();
  return focus && focus->GetInterface("Edit") != nullptr;
}

// Moves the other window, keeping its size, so that its centre lies over this one's (each half
// cut toward zero, also for a window larger than this one).
void COrvMainWnd::CentreOverWindow(CWindowWnd& other) {
  const RECT main = GetWindowRect();
  const RECT rect = other.GetWindowRect();
  other.MoveWindow(main.left + (main.Width() - rect.Width()) / 2,
                   main.top + (main.Height() - rect.Height()) / 2, rect.Width(), rect.Height());
}

}  // namespace mousecfg
