#pragma once
// The small popup windows of drawn windows: a combo's drop list and a control's tooltip. Each is a
// top-level window of its own (so it may reach past its owner), owned by the window of the control
// it belongs to, and deletes itself when it closes. A drop list takes the keys and closes on
// Escape, on a press outside it (the focus moves away) and on choosing an item; a tooltip takes
// no focus and goes when the mouse moves on. Opened only while the loop draws its windows: headless
// combos keep their list inside the library (CComboUI::ChooseItem). UI thread.
#include "platform/dui/window_impl_base.h"

namespace mousecfg {

class CComboUI;
class CListUI;

class CComboWnd : public WindowImplBase {
 public:
  // Shows combo's items below it; null when the combo has no window on a drawing loop.
  static CComboWnd* Open(CComboUI& combo);
  std::string GetWindowClassName() const override { return "ComboWnd"; }
  void Notify(TNotifyUI& msg) override;
  // The combo went away: close without telling it.
  void Forget() { combo_ = nullptr; }

 protected:
  std::string GetSkinFile() const override { return {}; }
  LRESULT OnCreate() override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnFinalMessage(WindowHandle handle) override;

 private:
  explicit CComboWnd(CComboUI& combo) : combo_(&combo) {}
  CComboUI* combo_;
  CListUI* list_ = nullptr;
};

class CToolTipWnd : public WindowImplBase {
 public:
  // Shows text near the screen point, without taking the focus.
  static CToolTipWnd* Open(WindowHandle owner, const std::string& text, POINT screenPt);
  std::string GetWindowClassName() const override { return "ToolTipWnd"; }

 protected:
  std::string GetSkinFile() const override { return {}; }
  LRESULT OnCreate() override;
  void OnFinalMessage(WindowHandle handle) override;

 private:
  explicit CToolTipWnd(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace mousecfg
