#pragma once
// A single-line text edit. Programmatic SetText notifies nothing; typing sends "textchanged" for
// every change and Enter sends "return". Taking the focus selects the whole text, so the first
// typed character replaces it.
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

  void DoEvent(TEventUI& event) override;

 protected:
  bool ApplyAttribute(std::string_view name, std::string_view value) override;

 private:
  void TypeCharacter(char32_t c);
  void Backspace();

  bool readOnly_ = false;
  bool password_ = false;
  int maxChar_ = 255;  // characters
  bool allSelected_ = false;
};

}  // namespace mousecfg
