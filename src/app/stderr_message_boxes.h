#pragma once
// Message boxes until the program's own box exists: each prints its title and text on the
// standard error stream and answers at once, a modal box 0 (cancelled), the system box 1 (OK).
// UI thread.
#include "platform/dialogs/dialogs.h"

namespace mousecfg {

class StderrMessageBoxes final : public MessageBoxes {
 public:
  int ShowMessageBox(CWindowWnd* owner, const std::string& title, const std::string& text,
                     MessageBoxSkin skin, const std::string& confirmText,
                     const std::string& cancelText) override;
  void ShowMessageBoxModeless(CWindowWnd* owner, const std::string& title, const std::string& text,
                              int ignored, const std::string& buttonText) override;
  int SystemMessageBox(CWindowWnd* owner, const std::string& text, const std::string& caption) override;
};

}  // namespace mousecfg
