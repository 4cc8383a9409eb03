#pragma once
// The close prompt: asks what the main window's close button does (minimise to the tray or exit)
// and whether to ask again. It reports the answer to its owner and leaves storing and carrying out
// the choice to it: "OkButton" sends WM_SetCloseConfig (choice, -1), WM_SetCloseConfig (-1, remind)
// and WM_CloseConfirmed, in this order, then closes with 1; "btn_close" and "CancelButton" close
// with 0. However it closes, WM_CLOSE posts WM_ClosePromptClosed (wParam: this prompt's window
// handle) to the owner, so the owner can tell its current prompt from an earlier one. The owner
// deletes the prompt; it never deletes itself. Made and used on the UI thread.
#include <string>

#include "platform/dui/option.h"
#include "platform/dui/window_impl_base.h"

namespace mousecfg {

inline constexpr const char* kClosePromptTitle = "CloseWnd";

class CCloseWnd : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "CloseWnd"; }

  // 0 minimise to the tray, 1 exit.
  void SetCloseOption(int choice) { exitChoice_ = choice; }
  // Non-zero: keep asking.
  void SetRemind(int remind) { remind_ = remind; }
  void SetLanguageId(int languageId) { languageId_ = languageId; }
  int ExitChoice() const { return exitChoice_; }
  int RemindFlag() const { return remind_; }
  int LanguageId() const { return languageId_; }

 protected:
  std::string GetSkinFile() const override { return "ClosePop.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void ShowStoredChoice();
  void Choose(int choice);
  void Confirm();

  int exitChoice_ = 0;
  int remind_ = 1;
  int languageId_ = 0;
  COptionUI* minimize_ = nullptr;
  COptionUI* exit_ = nullptr;
  CCheckBoxUI* notRemindAgain_ = nullptr;
};

}  // namespace mousecfg
