/*
 * Implements the skinned message box window. Open creates it on the heap, the base class builds
 * the skin file that GetSkinFile picks from setup_.skin, and InitWindow then looks up the close
 * button. The setters write texts into named controls of that skin. OnClick turns button clicks
 * into Close codes and, for some setups, posts a quit to the loop. OnFinalMessage deletes the
 * object once its window is gone, so a box does not outlive its window.
 */
#include "ui/message_box/msg_wnd.h"

#include "platform/text/text.h"
#include "ui/main_window_messages.h"

namespace mousecfg {

CMsgWnd* CMsgWnd::Open(WindowHandle owner, const Setup& setup, std::uint32_t style, std::uint32_t exStyle) {
  auto* box = new CMsgWnd(setup);
  if (box->Create(owner, "msgwnd", style, exStyle) == kNoWindow) {
    // Only the failed-create path deletes here; every created box is freed by OnFinalMessage
    // instead.
    delete box;  // never became a window, so it cannot delete itself
    return nullptr;
  }
  return box;
}

// Any skin other than Msg and Msg3, Msg2 included, falls back to msg2.xml.
std::string CMsgWnd::GetSkinFile() const {
  switch (setup_.skin) {
    case MessageBoxSkin::Msg:
      return "msg.xml";
    case MessageBoxSkin::Msg3:
      return "msg3.xml";
    default:
      return "msg2.xml";
  }
}

// Kept so OnClick can compare the sender by pointer; it stays null in a skin without "closebtn",
// and then no click matches it.
void CMsgWnd::InitWindow() { closeButton_ = m_PaintManager.FindControl("closebtn"); }

void CMsgWnd::SetControlText(std::string_view control, std::string_view text) {
  // An empty text leaves the skin's own caption in place, which is how callers keep the default
  // button texts.
  if (text.empty()) return;
  if (CControlUI* found = m_PaintManager.FindControl(control)) found->SetText(std::string(text));
}

void CMsgWnd::SetTitle(std::string_view text) { SetControlText("MessageTitle", text); }

void CMsgWnd::SetMessageText(std::string_view text) {
  if (text.empty()) return;
  // A non-device skin uses the plain label; a Msg3 box whose kind is kNone falls through every
  // branch and changes nothing.
  if (setup_.skin != MessageBoxSkin::Msg3) {
    SetControlText("MessageText", text);
  } else if (setup_.kind == DeviceMessageKind::kNoDevice) {
    ShowDeviceLabel("MessageTextNoDevice", "MessageTextWirelessUnconnect", text);
  } else if (setup_.kind == DeviceMessageKind::kWirelessUnconnected) {
    ShowDeviceLabel("MessageTextWirelessUnconnect", "MessageTextNoDevice", text);
  }
}

void CMsgWnd::ShowDeviceLabel(std::string_view shown, std::string_view hidden, std::string_view text) {
  if (CControlUI* label = m_PaintManager.FindControl(shown)) label->SetVisible(true);
  if (CControlUI* label = m_PaintManager.FindControl(hidden)) label->SetVisible(false);
  SetControlText(shown, text);
}

void CMsgWnd::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  if (msg.pSender == closeButton_) {
    // A device-state box is not closed here; its owner receives WM_MessageBoxClosed and decides.
    if (setup_.skin == MessageBoxSkin::Msg3)
      mousecfg::SendMessage(GetOwner(), WM_MessageBoxClosed);
    else
      Close(0);
    return;
  }
  const std::string_view name = msg.pSender->GetName();
  if (EqualsIgnoreCase(name, "confirm_btn")) {
    Close(1);
    // A no-device confirm posts a quit each time. quitOnConfirm is cleared before its own quit is
    // posted, so it fires once. When both hold, two quits are posted.
    if (setup_.kind == DeviceMessageKind::kNoDevice) Loop()->PostQuit(0);
    if (setup_.quitOnConfirm) {
      setup_.quitOnConfirm = false;
      Loop()->PostQuit(0);
    }
  } else if (EqualsIgnoreCase(name, "cancel_btn")) {
    Close(0);
  }
}

void CMsgWnd::OnFinalMessage(WindowHandle handle) {
  WindowImplBase::OnFinalMessage(handle);
  // Deleted after the base class has handled the final message; nothing may use the object after
  // this.
  delete this;
}

}  // namespace mousecfg
