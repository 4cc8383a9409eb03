#include "platform/dui/button.h"

#include "platform/dui/attribute_text.h"
#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

CButtonUI::CButtonUI() { SetTextStyle(DT_SINGLELINE | DT_VCENTER | DT_CENTER); }

void CButtonUI::PaintStatusImage(IRenderer& renderer) {
  const char* slot = "normalimage";
  if (!IsEnabled())
    slot = "disabledimage";
  else if (pushed_)
    slot = "pushedimage";
  else if (hot_)
    slot = "hotimage";
  else if (IsFocused())
    slot = "focusedimage";
  if (GetImage(slot).empty()) slot = "normalimage";
  DrawImage(renderer, GetImage(slot));
}

void CButtonUI::PaintForeImage(IRenderer& renderer) {
  const char* slot = "foreimage";
  if (IsEnabled() && pushed_ && !GetImage("pushedforeimage").empty())
    slot = "pushedforeimage";
  else if (IsEnabled() && hot_ && !GetImage("hotforeimage").empty())
    slot = "hotforeimage";
  DrawImage(renderer, GetImage(slot));
}

DWORD CButtonUI::CurrentTextColor() const {
  if (IsEnabled() && pushed_ && pushedTextColor_) return pushedTextColor_;
  if (IsEnabled() && hot_ && hotTextColor_) return hotTextColor_;
  return CLabelUI::CurrentTextColor();
}

void* CButtonUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Button") ? this : CLabelUI::GetInterface(name);
}

bool CButtonUI::Activate() {
  if (!CLabelUI::Activate()) return false;
  SendNotify(notify::kClick);
  return true;
}

void CButtonUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEvent::ButtonDown:
    case UiEvent::DblClick:
      if (IsEnabled() && ItemRect().Contains(event.ptMouse)) captured_ = pushed_ = true;
      Invalidate();
      return;
    case UiEvent::MouseMove:
      if (captured_) pushed_ = ItemRect().Contains(event.ptMouse);
      return;
    case UiEvent::ButtonUp:
      if (captured_) {
        captured_ = pushed_ = false;
        Invalidate();
        if (ItemRect().Contains(event.ptMouse)) Activate();
      }
      return;
    case UiEvent::KeyDown:
      if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) Activate();
      return;
    case UiEvent::MouseEnter:
    case UiEvent::MouseLeave:
      hot_ = event.Type == UiEvent::MouseEnter && IsEnabled();
      Invalidate();
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

bool IsStateImageAttribute(std::string_view name) {
  return name == "normalimage" || name == "hotimage" || name == "pushedimage" || name == "focusedimage" ||
         name == "disabledimage" || name == "hotforeimage" || name == "pushedforeimage";
}

void CButtonUI::SetHotTextColor(DWORD color) {
  hotTextColor_ = color;
  Invalidate();
}

void CButtonUI::SetPushedTextColor(DWORD color) {
  pushedTextColor_ = color;
  Invalidate();
}

bool CButtonUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (IsStateImageAttribute(name)) {
    SetImage(name, std::string(value));
  } else if (name == "hottextcolor") {
    SetHotTextColor(ParseColorAttribute(value));
  } else if (name == "pushedtextcolor") {
    SetPushedTextColor(ParseColorAttribute(value));
  } else {
    return CLabelUI::ApplyAttribute(name, value);
  }
  return true;
}

}  // namespace mousecfg
