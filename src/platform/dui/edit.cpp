#include "platform/dui/edit.h"

#include <algorithm>

#include "platform/dui/attribute_text.h"
#include "platform/dui/clipboard.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/renderer.h"
#include "platform/dui/utf32.h"
#include "platform/dui/virtual_keys.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

constexpr UINT kBlinkTimer = 1;
constexpr UINT kBlinkPeriodMs = 500;
constexpr int kBlinkTicks = 20;  // ten seconds of blinking after the last input

}  // namespace

void* CEditUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Edit") ? this : CLabelUI::GetInterface(name);
}

void CEditUI::SetText(std::string text) {
  allSelected_ = false;
  caret_ = static_cast<int>(Utf8ToUtf32(text).size());
  CLabelUI::SetText(std::move(text));
}

void CEditUI::SetSel(int start, int end) { allSelected_ = start == 0 && end == -1; }

void CEditUI::Edited(std::u32string text, int caret) {
  allSelected_ = false;
  caret_ = caret;
  CLabelUI::SetText(Utf32ToUtf8(text));
  SendNotify(notify::kTextChanged);
}

void CEditUI::Insert(std::u32string typed) {
  if (readOnly_ || !IsEnabled()) return;
  std::erase_if(typed, [](char32_t c) { return c < 0x20; });
  std::u32string text = allSelected_ ? std::u32string() : Utf8ToUtf32(GetRawText());
  const int caret = allSelected_ ? 0 : std::clamp(caret_, 0, static_cast<int>(text.size()));
  const int room = std::max(0, maxChar_ - static_cast<int>(text.size()));
  if (typed.size() > static_cast<size_t>(room)) typed.resize(room);
  if (typed.empty()) {
    allSelected_ = false;
    return;
  }
  text.insert(caret, typed);
  Edited(std::move(text), caret + static_cast<int>(typed.size()));
}

void CEditUI::Erase(bool forward) {
  if (readOnly_ || !IsEnabled()) return;
  std::u32string text = Utf8ToUtf32(GetRawText());
  if (allSelected_) {
    if (text.empty()) {
      allSelected_ = false;
      return;
    }
    Edited({}, 0);
    return;
  }
  const int caret = std::clamp(caret_, 0, static_cast<int>(text.size()));
  const int at = forward ? caret : caret - 1;
  if (at < 0 || at >= static_cast<int>(text.size())) return;
  text.erase(at, 1);
  Edited(std::move(text), at);
}

void CEditUI::OnCharacter(char32_t c) {
  if (c == kCtrlA) {
    allSelected_ = true;
  } else if (c == kCtrlC || c == kCtrlX) {
    if (!allSelected_ || password_) return;
    SetClipboardText(GetRawText());
    if (c == kCtrlX) Erase(false);
  } else if (c == kCtrlV) {
    Insert(Utf8ToUtf32(GetClipboardText()));
  } else if (c >= 0x20) {
    Insert(std::u32string(1, c));
  }
  Invalidate();
}

bool CEditUI::OnKeyDown(UINT key) {
  const int length = static_cast<int>(Utf8ToUtf32(GetRawText()).size());
  switch (key) {
    case VK_RETURN:
      SendNotify(notify::kReturn);
      return true;
    case VK_BACK:
      Erase(false);
      return true;
    case VK_DELETE:
      Erase(true);
      return true;
    case VK_LEFT:
      caret_ = allSelected_ ? 0 : std::max(0, caret_ - 1);
      break;
    case VK_RIGHT:
      caret_ = allSelected_ ? length : std::min(length, caret_ + 1);
      break;
    case VK_HOME:
      caret_ = 0;
      break;
    case VK_END:
      caret_ = length;
      break;
    default:
      return false;
  }
  allSelected_ = false;
  Invalidate();
  return true;
}

void CEditUI::RestartBlink() {
  caretOn_ = true;
  blinkTicks_ = 0;
  if (GetManager()) GetManager()->SetTimer(this, kBlinkTimer, kBlinkPeriodMs);
  Invalidate();
}

void CEditUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEvent::SetFocus:
      allSelected_ = true;
      caret_ = static_cast<int>(Utf8ToUtf32(GetRawText()).size());
      RestartBlink();
      break;
    case UiEvent::KillFocus:
      allSelected_ = false;
      if (GetManager()) GetManager()->KillTimer(this, kBlinkTimer);
      Invalidate();
      break;
    case UiEvent::Char:
      OnCharacter(static_cast<char32_t>(event.chKey));
      RestartBlink();
      return;
    case UiEvent::KeyDown:
      if (OnKeyDown(event.chKey)) RestartBlink();
      return;
    case UiEvent::Timer:
      if (event.wParam != kBlinkTimer) break;
      if (++blinkTicks_ >= kBlinkTicks) {
        caretOn_ = true;
        if (GetManager()) GetManager()->KillTimer(this, kBlinkTimer);
      } else {
        caretOn_ = !caretOn_;
      }
      Invalidate();
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

std::string CEditUI::DisplayText() const {
  if (!password_) return GetText();
  return std::string(Utf8ToUtf32(GetRawText()).size(), '*');
}

RECT CEditUI::GetCaretRect() const {
  const RECT text = Deflate(ItemRect(), GetTextPadding());
  const std::u32string shown = Utf8ToUtf32(DisplayText());
  const int caret = std::clamp(caret_, 0, static_cast<int>(shown.size()));
  const int x = text.left + MeasureTextWidth(Font(), Utf32ToUtf8(shown.substr(0, caret)));
  const int height = FontLineHeight(Font());
  const int top = text.top + std::max(0, (text.Height() - height) / 2);
  return {x, top, x + 1, std::min(text.bottom, top + height)};
}

void CEditUI::PaintText(IRenderer& renderer) {
  const std::string shown = DisplayText();
  const RECT text = Deflate(ItemRect(), GetTextPadding());
  if (allSelected_ && !shown.empty()) {
    const int height = FontLineHeight(Font());
    const int top = text.top + std::max(0, (text.Height() - height) / 2);
    renderer.FillRect({text.left, top, text.left + MeasureTextWidth(Font(), shown), top + height},
                      0xFF3399FF);
  }
  if (!shown.empty())
    renderer.DrawText(text, shown, Font(), allSelected_ ? 0xFFFFFFFF : CurrentTextColor(),
                      DT_SINGLELINE | DT_VCENTER);
  if (IsFocused() && caretOn_ && !allSelected_) renderer.FillRect(GetCaretRect(), CurrentTextColor());
}

bool CEditUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::ReadOnly:
      SetReadOnly(ParseBoolAttribute(value));
      break;
    case Attr::Password:
      SetPasswordMode(ParseBoolAttribute(value));
      break;
    case Attr::MaxChar:
      SetMaxChar(ParseIntAttribute(value));
      break;
    default:
      return CLabelUI::ApplyAttribute(name, value);
  }
  return true;
}

}  // namespace mousecfg
