/*
 * Ties the close prompt skin's controls to two values, exitChoice_ and remind_, which the owner
 * sets before showing the prompt. InitWindow looks up the controls, the window-init notification
 * shows the stored values, clicks change them, and OkButton reports them to the owner. A control
 * missing from the skin stays null, and every use checks for that.
 */
#include "ui/close_prompt/close_wnd.h"

#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

// These are the values SetCloseOption takes, and they are sent unchanged as WM_SetCloseConfig's
// wParam.
constexpr int kMinimiseChoice = 0;
constexpr int kExitChoice = 1;
// WM_SetCloseConfig's "this half stays as it is".
constexpr LPARAM kUnchanged = -1;

}  // namespace

void CCloseWnd::InitWindow() {
  minimize_ = dynamic_cast<COptionUI*>(m_PaintManager.FindControl("Minimize"));
  exit_ = dynamic_cast<COptionUI*>(m_PaintManager.FindControl("Exit"));
  notRemindAgain_ = dynamic_cast<CCheckBoxUI*>(m_PaintManager.FindControl("NotRemindAgain"));
}

void CCloseWnd::ShowStoredChoice() {
  const bool exit = exitChoice_ == kExitChoice;
  if (exit_) exit_->Selected(exit, false);
  if (minimize_) minimize_->Selected(!exit, false);
  // A checked "NotRemindAgain" box means stop asking, so remind_ 0 shows it checked.
  if (notRemindAgain_) notRemindAgain_->SetCheck(remind_ == 0, false);
}

void CCloseWnd::Choose(int choice) {
  // For the controls, any choice other than kExitChoice counts as minimise; exitChoice_ still
  // stores the raw value.
  COptionUI* chosen = choice == kExitChoice ? exit_ : minimize_;
  COptionUI* other = choice == kExitChoice ? minimize_ : exit_;
  if (chosen) chosen->Selected(true);
  if (other) other->Selected(false);
  exitChoice_ = choice;
}

void CCloseWnd::Confirm() {
  const WindowHandle owner = GetOwner();
  // Each message changes one half and marks the other with kUnchanged; the choice goes first, then
  // the remind flag.
  mousecfg::SendMessage(owner, WM_SetCloseConfig, static_cast<WPARAM>(exitChoice_), kUnchanged);
  mousecfg::SendMessage(owner, WM_SetCloseConfig, static_cast<WPARAM>(kUnchanged), remind_);
  mousecfg::SendMessage(owner, WM_CloseConfirmed, 0, 0);
  Close(1);
}

void CCloseWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == notify::kWindowInit) {
    ShowStoredChoice();
    return;
  }
  if (msg.sType != notify::kClick || !msg.pSender) return;
  const std::string_view name = msg.pSender->GetName();
  if (name == "btn_close" || name == "CancelButton") {
    Close(0);
  } else if (name == "Minimize") {
    Choose(kMinimiseChoice);
  } else if (name == "Exit") {
    Choose(kExitChoice);
  } else if (name == "NotRemindAgain" && notRemindAgain_) {
    // The click comes before the box toggles: a checked box is about to become unchecked.
    remind_ = notRemindAgain_->GetCheck() ? 1 : 0;
  } else if (name == "OkButton") {
    Confirm();
  }
}

LRESULT CCloseWnd::HandleCustomMessage(UINT message, WPARAM, LPARAM, bool& handled) {
  // handled stays false, so the base window still processes WM_CLOSE. The notice is posted rather
  // than sent, so the owner handles it after this call returns.
  handled = false;
  if (message == WM_CLOSE)
    mousecfg::PostMessage(GetOwner(), WM_ClosePromptClosed, static_cast<WPARAM>(GetHWND()), 0);
  return 0;
}

}  // namespace mousecfg
