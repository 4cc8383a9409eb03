/*
 * Implements SkinnedMessageBoxes on top of the CMsgWnd helpers. Each entry point opens a box and
 * then reports it through Shown, or through NotShown when the box could not be built. Shown echoes
 * one line to stderr only when echo_ is kStderr. NotShown always writes a debug line, then tries
 * the desktop box, and prints to stderr only when that callback is empty or returns false.
 */
#include "ui/message_box/skinned_message_boxes.h"

#include <algorithm>
#include <cstdio>

#include "platform/debug/debug_output.h"
#include "ui/message_box/message_box.h"

namespace mousecfg {

namespace {

// One line per box, whatever lines its text has.
void PrintBoxLine(std::string_view title, std::string_view text) {
  std::string line = "mousecfg: box: " + std::string(title) + ": " + std::string(text);
  // Newlines become blanks so that a multi-line text stays one record; title "Error" with text
  // "a\nb" gives "mousecfg: box: Error: a b".
  std::replace(line.begin(), line.end(), '\n', ' ');
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  // Flushed at once so that the line is out before any modal wait begins.
  std::fflush(stderr);
}

}  // namespace

void SkinnedMessageBoxes::Shown(std::string_view title, std::string_view text) const {
  if (echo_ == BoxEcho::kStderr) PrintBoxLine(title, text);
}

void SkinnedMessageBoxes::NotShown(const std::string& title, const std::string& text) const {
  DebugOutput("message box not shown, its skin could not be built: " + title + ": " + text);
  if (!desktopBox_ || !desktopBox_(title, text)) PrintBoxLine(title, text);
}

int SkinnedMessageBoxes::ShowMessageBox(CWindowWnd* owner, const std::string& title, const std::string& text,
                                        MessageBoxSkin skin, const std::string& confirmText,
                                        const std::string& cancelText) {
  CMsgWnd* box = OpenMessageBox(owner, title, text, skin, confirmText, cancelText);
  if (!box) {
    NotShown(title, text);
    return 0;
  }
  Shown(title, text);
  // Shown runs before ShowModal, which waits until the box closes, so the echo line comes before
  // the user's answer.
  return static_cast<int>(box->ShowModal());
}

void SkinnedMessageBoxes::ShowMessageBoxModeless(CWindowWnd* owner, const std::string& title,
                                                 const std::string& text, int ignored,
                                                 const std::string& buttonText) {
  if (mousecfg::ShowMessageBoxModeless(owner, title, text, ignored, buttonText))
    Shown(title, text);
  else
    NotShown(title, text);
}

int SkinnedMessageBoxes::SystemMessageBox(CWindowWnd* owner, const std::string& text,
                                          const std::string& caption) {
  CMsgWnd* box = OpenMessageBox(owner, caption, text, MessageBoxSkin::Msg2, "", "");
  if (!box) {
    NotShown(caption, text);
    // The plain box answers 1 even when it could not be shown, unlike ShowMessageBox, which
    // answers 0.
    return 1;
  }
  // Empty captions keep the skin's own button texts, and hiding cancel leaves confirm as the only
  // way out besides the close button.
  if (CControlUI* cancel = box->GetPaintManager().FindControl("cancel_btn")) cancel->SetVisible(false);
  Shown(caption, text);
  // The modal result is dropped; this form's answer does not depend on which button was used.
  box->ShowModal();
  return 1;
}

}  // namespace mousecfg
