/*
 * A label that follows the mouse and keyboard to become hot or pushed, picks its state image, fore
 * image and text colour from those flags, and sends a click when activated. DoEvent captures on a
 * press inside the item, lets pushed_ follow the pointer while captured, and activates on a
 * release over the item. ApplyAttribute keeps the state images and the hot and pushed text colours
 * here and hands every other attribute to CLabelUI.
 */
#include "platform/dui/button.h"

#include "platform/dui/attribute_text.h"
#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

CButtonUI::CButtonUI() { SetTextStyle(DT_SINGLELINE | DT_VCENTER | DT_CENTER); }

void CButtonUI::PaintStatusImage(IRenderer& renderer) {
  Attr slot = Attr::NormalImage;
  if (!IsEnabled())
    slot = Attr::DisabledImage;
  else if (pushed_)
    slot = Attr::PushedImage;
  else if (hot_)
    slot = Attr::HotImage;
  else if (IsFocused())
    slot = Attr::FocusedImage;
  // A state without its own image falls back to the normal one, e.g. hot with no hotimage shows
  // normalimage.
  if (GetImage(slot).empty()) slot = Attr::NormalImage;
  DrawImage(renderer, GetImage(slot));
}

void CButtonUI::PaintForeImage(IRenderer& renderer) {
  Attr slot = Attr::ForeImage;
  // The fore image changes only when the state's image is set, pushed before hot; a disabled
  // button shows ForeImage.
  if (IsEnabled() && pushed_ && !GetImage(Attr::PushedForeImage).empty())
    slot = Attr::PushedForeImage;
  else if (IsEnabled() && hot_ && !GetImage(Attr::HotForeImage).empty())
    slot = Attr::HotForeImage;
  DrawImage(renderer, GetImage(slot));
}

DWORD CButtonUI::CurrentTextColor() const {
  // A stored colour of 0 counts as unset and falls through to the label's colour.
  if (IsEnabled() && pushed_ && pushedTextColor_) return pushedTextColor_;
  if (IsEnabled() && hot_ && hotTextColor_) return hotTextColor_;
  return CLabelUI::CurrentTextColor();
}

void* CButtonUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Button") ? this : CLabelUI::GetInterface(name);
}

bool CButtonUI::Activate() {
  // The click is sent only when the label's own Activate succeeds.
  if (!CLabelUI::Activate()) return false;
  SendNotify(notify::kClick);
  return true;
}

void CButtonUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEvent::ButtonDown:
    case UiEvent::DblClick:
      // A press or double click inside an enabled button captures it; the event is not passed to
      // CLabelUI.
      if (IsEnabled() && ItemRect().Contains(event.ptMouse)) captured_ = pushed_ = true;
      Invalidate();
      return;
    case UiEvent::MouseMove:
      // While captured, pushed_ follows the pointer, so dragging off and back shows released and
      // pressed again.
      if (captured_) pushed_ = ItemRect().Contains(event.ptMouse);
      return;
    case UiEvent::ButtonUp:
      if (captured_) {
        captured_ = pushed_ = false;
        Invalidate();
        // Capture is cleared first; a release outside the item cancels without a click.
        if (ItemRect().Contains(event.ptMouse)) Activate();
      }
      return;
    case UiEvent::KeyDown:
      if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) Activate();
      return;
    case UiEvent::MouseEnter:
    case UiEvent::MouseLeave:
      // Only an enter while enabled makes the button hot; a leave always clears it, and both go on
      // to CLabelUI.
      hot_ = event.Type == UiEvent::MouseEnter && IsEnabled();
      Invalidate();
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

bool IsStateImageAttribute(Attr name) {
  switch (name) {
    case Attr::NormalImage:
    case Attr::HotImage:
    case Attr::PushedImage:
    case Attr::FocusedImage:
    case Attr::DisabledImage:
    case Attr::HotForeImage:
    case Attr::PushedForeImage:
      return true;
    default:
      return false;
  }
}

void CButtonUI::SetHotTextColor(DWORD color) {
  hotTextColor_ = color;
  Invalidate();
}

void CButtonUI::SetPushedTextColor(DWORD color) {
  pushedTextColor_ = color;
  Invalidate();
}

bool CButtonUI::ApplyAttribute(Attr name, std::string_view value) {
  if (IsStateImageAttribute(name)) {
    SetImage(name, value);
  } else if (name == Attr::HotTextColor) {
    SetHotTextColor(ParseColorAttribute(value));
  } else if (name == Attr::PushedTextColor) {
    SetPushedTextColor(ParseColorAttribute(value));
  } else {
    return CLabelUI::ApplyAttribute(name, value);
  }
  return true;
}

}  // namespace mousecfg
