#pragma once
// A single-line text edit. Programmatic SetText notifies nothing; typing sends "textchanged" for
// every change and Enter sends "return". Taking the focus selects the whole text, so the first
// typed character replaces it. The caret moves with Left, Right, Home and End; Backspace and
// Delete remove a character; Ctrl+A selects all, Ctrl+C / Ctrl+X / Ctrl+V copy, cut and paste
// (the whole text is the only selection). While focused the caret blinks for ten seconds after the
// last input, then stays on.
#include "platform/dui/label.h"

namespace mousecfg {

class CEditUI : public CLabelUI {
 public:
  std::string_view GetClass() const override { return "EditUI"; }
  void* GetInterface(std::string_view name) override;

  void SetText(std::string text) override;
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  int GetMaxChar() const { return maxChar_; }
  void SetMaxChar(int count) { maxChar_ = count; }
  bool IsPasswordMode() const { return password_; }
  void SetPasswordMode(bool on) { password_ = on; }
  void SetSelAll() { allSelected_ = true; }
  void SetSel(int start, int end);
  bool IsAllSelected() const { return allSelected_; }
  // The caret as a character index into the text.
  int GetCaret() const { return caret_; }
  bool IsCaretShown() const { return caretOn_; }
  // Where the caret stands (client coordinates), e.g. for an input method's pre-edit text.
  RECT GetCaretRect() const;

  void DoEvent(TEventUI& event) override;

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;
  std::string DisplayText() const override;
  void PaintText(IRenderer& renderer) override;

 private:
  // Replaces the selection (or inserts at the caret) with text and notifies.
  void Insert(std::u32string text);
  void Erase(bool forward);
  void OnCharacter(char32_t c);
  bool OnKeyDown(UINT key);
  void Edited(std::u32string text, int caret);
  // Input restarts the caret's blinking.
  void RestartBlink();

  bool readOnly_ = false;
  bool password_ = false;
  int maxChar_ = 255;  // characters
  bool allSelected_ = false;
  int caret_ = 0;
  bool caretOn_ = true;
  int blinkTicks_ = 0;
};

}  // namespace mousecfg
