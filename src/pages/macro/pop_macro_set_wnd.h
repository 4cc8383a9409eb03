#pragma once
// CPopMacroSetWnd: the small modal window in which a macro step is made or changed - a mouse
// button, a keyboard key taken from the keyboard, or a pointer move, each with its delay. It edits
// its own copy of the step and hands the result to its owner (the main window) with
// WM_MacroStepApplied (wParam the edit mode, the step as the message's payload); Cancel sends
// WM_MacroStepCancelled, its close button sends nothing. Its texts come from its own copy of the
// macro page's popup texts. While its key button is on, a key capture takes every key and posts it
// to this window; the capture is removed whenever the capture ends or the window goes. The main
// window finds it by its title "MacroMotifyWnd". It deletes itself when it goes. UI thread only.
#include <optional>
#include <string>

#include "pages/macro/macro_step_edit.h"
#include "platform/dui/window_impl_base.h"
#include "ui/language_codes.h"

namespace mousecfg {

inline constexpr const char* kStepPopupTitle = "MacroMotifyWnd";

class CPopMacroSetWnd final : public WindowImplBase {
 public:
  // Makes the popup over owner with a copy of texts, fills it from edit and runs it modally; it is
  // gone when this returns.
  static void Open(CWindowWnd& owner, const LanguageTexts& texts, const MacroStepEdit& edit);

  std::string GetWindowClassName() const override { return "CPopMacroSetWnd"; }
  CControlUI* CreateControl(std::string_view className) override;
  // The first text of the id in the popup's texts, case ignored.
  std::optional<std::string> QueryControlText(std::string_view id, std::string_view type) override;

  // Fills the window from the step and makes it the control-text lookup.
  void SetMacroItem(const MacroStepEdit& edit);
  // The step as the window holds it now.
  const MacroStepEntry& Step() const { return step_; }
  bool IsCapturing() const { return capturing_; }

 protected:
  std::string GetSkinFile() const override { return "popmacroset.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnFinalMessage(WindowHandle handle) override;

 private:
  explicit CPopMacroSetWnd(LanguageTexts texts) : texts_(std::move(texts)) {}
  ~CPopMacroSetWnd() override;

  CControlUI* Find(std::string_view name) { return m_PaintManager.FindControl(name); }
  void SetVisible(std::string_view name, bool visible);
  void SetChecked(std::string_view name, bool checked);
  bool IsChecked(std::string_view name);
  int ListIndex(std::string_view name);
  void SelectListItem(std::string_view name, int index);
  void ShowRowsOf(int code);
  // The direction boxes of a move state 3..6; other states leave them.
  void ShowDirections(int state);
  void ReText();

  void StartCapture();
  // Ends a running capture; the key button is unchecked when it is checked.
  void EndCapture();
  void RemoveCapture();
  void TakeKey(UINT scanCode);
  void ShowKeyName(const std::string& name);
  // Keeps the delay and distance edits within their limits and in plain decimal form.
  void NormaliseEdits();
  void Apply();
  void SendToOwner(UINT message, WPARAM wParam, std::any payload = {});

  LanguageTexts texts_;
  UINT capturedScanCode_ = 30;
  MacroStepEntry step_;
  MacroStore* store_ = nullptr;
  int mode_ = -1;
  bool capturing_ = false;
};

}  // namespace mousecfg
