#pragma once
// A plain tip window (skin "poptip.xml") that the mouse page keeps hidden beside the main window.
// It gets out of the way as soon as the mouse moves over it, leaving the keys where they were. A
// heap window that deletes itself when destroyed; it goes with its owner. UI thread.
#include <string>

#include "platform/dui/window_impl_base.h"

namespace mousecfg {

class CPopTipWnd final : public WindowImplBase {
 public:
  // A new hidden tip window owned by owner at 0,0 (800 x 572 until its skin sizes it); null when
  // its skin cannot be built.
  static CPopTipWnd* Open(WindowHandle owner);

  std::string GetWindowClassName() const override { return "PopTipWnd"; }

 protected:
  std::string GetSkinFile() const override { return "poptip.xml"; }
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnFinalMessage(WindowHandle handle) override;

 private:
  CPopTipWnd() = default;
  ~CPopTipWnd() override = default;
};

}  // namespace mousecfg
