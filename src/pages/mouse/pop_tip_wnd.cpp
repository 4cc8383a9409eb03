#include "pages/mouse/pop_tip_wnd.h"

namespace mousecfg {

CPopTipWnd* CPopTipWnd::Open(WindowHandle owner) {
  auto* tip = new CPopTipWnd;
  if (tip->Create(owner, "", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 800, 572) == kNoWindow) {
    delete tip;  // never became a window, so it cannot delete itself
    return nullptr;
  }
  return tip;
}

LRESULT CPopTipWnd::HandleCustomMessage(UINT message, WPARAM, LPARAM, bool& handled) {
  if (message == WM_MOUSEMOVE) ShowWindow(false, false);
  handled = false;
  return 0;
}

void CPopTipWnd::OnFinalMessage(WindowHandle handle) {
  WindowImplBase::OnFinalMessage(handle);
  delete this;
}

}  // namespace mousecfg
