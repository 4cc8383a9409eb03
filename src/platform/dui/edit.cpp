#include "platform/dui/edit.h"

#include "platform/dui/attribute_text.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

std::string EncodeUtf8(char32_t c) {
  std::u16string u16;
  if (c >= 0x10000) {
    u16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    u16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    u16.push_back(static_cast<char16_t>(c));
  }
  return Utf16ToUtf8(u16);
}

int CharacterCount(const std::string& utf8) {
  int count = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

void* CEditUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Edit") ? this : CLabelUI::GetInterface(name);
}

void CEditUI::SetText(std::string text) {
  allSelected_ = false;
  CLabelUI::SetText(std::move(text));
}

void CEditUI::SetSel(int start, int end) { allSelected_ = start == 0 && end == -1; }

void CEditUI::TypeCharacter(char32_t c) {
  if (readOnly_ || !IsEnabled() || c < 0x20) return;
  std::string text = allSelected_ ? std::string() : GetRawText();
  allSelected_ = false;
  if (CharacterCount(text) >= maxChar_) return;
  text += EncodeUtf8(c);
  CLabelUI::SetText(std::move(text));
  SendNotify(notify::kTextChanged);
}

void CEditUI::Backspace() {
  if (readOnly_ || !IsEnabled()) return;
  std::string text = GetRawText();
  if (allSelected_)
    text.clear();
  else if (!text.empty()) {
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
  } else {
    return;
  }
  allSelected_ = false;
  CLabelUI::SetText(std::move(text));
  SendNotify(notify::kTextChanged);
}

void CEditUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEvent::SetFocus:
      allSelected_ = true;
      break;
    case UiEvent::KillFocus:
      allSelected_ = false;
      break;
    case UiEvent::Char:
      TypeCharacter(static_cast<char32_t>(event.chKey));
      return;
    case UiEvent::KeyDown:
      if (event.chKey == VK_RETURN)
        SendNotify(notify::kReturn);
      else if (event.chKey == VK_BACK)
        Backspace();
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

bool CEditUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "readonly")
    SetReadOnly(ParseBoolAttribute(value));
  else if (name == "password")
    SetPasswordMode(ParseBoolAttribute(value));
  else if (name == "maxchar")
    SetMaxChar(ParseIntAttribute(value));
  else
    return CLabelUI::ApplyAttribute(name, value);
  return true;
}

}  // namespace mousecfg
