#pragma once
// The program's MessageBoxes: every box a part of the program asks for is the skinned message box,
// the system's plain box too (skin "msg2.xml" without its cancel button). When a box's skin cannot
// be built, title and text go to the desktop's own plain box when the program has one (drawn
// windows), else to the standard error stream, and the box answers as if cancelled (the plain box
// as if confirmed). Without drawn windows every box shown, also one a window keeps itself, prints
// "mousecfg: box: <title>: <text>" (its lines joined by blanks) on the standard error stream, so
// a UI script can answer it.
// Owned by the program, handed to every part that asks the user; UI thread.
#include <functional>
#include <string>
#include <string_view>

#include "platform/dialogs/dialogs.h"

namespace mousecfg {

enum class BoxEcho { kNone, kStderr };

// Shows title and text in the desktop's plain box and waits for it; false when it cannot.
using DesktopMessageBox = std::function<bool(const std::string& title, const std::string& text)>;

class SkinnedMessageBoxes final : public MessageBoxes {
 public:
  explicit SkinnedMessageBoxes(BoxEcho echo, DesktopMessageBox desktopBox = {})
      : echo_(echo), desktopBox_(std::move(desktopBox)) {}

  int ShowMessageBox(CWindowWnd* owner, const std::string& title, const std::string& text,
                     MessageBoxSkin skin, const std::string& confirmText,
                     const std::string& cancelText) override;
  void ShowMessageBoxModeless(CWindowWnd* owner, const std::string& title, const std::string& text,
                              int ignored, const std::string& buttonText) override;
  // Answers 1 however the box is left.
  int SystemMessageBox(CWindowWnd* owner, const std::string& text, const std::string& caption) override;
  void KeptBoxShown(const std::string& title, const std::string& text) override { Shown(title, text); }

 private:
  void Shown(std::string_view title, std::string_view text) const;
  void NotShown(const std::string& title, const std::string& text) const;

  BoxEcho echo_;
  DesktopMessageBox desktopBox_;
};

}  // namespace mousecfg
