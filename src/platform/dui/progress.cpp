/*
 * Progress bar and slider controls. CProgressUI keeps its value clamped to the min..max range and
 * paints the fore colour and fore image only over ValueRect, the share of its rectangle that the
 * value fills. CSliderUI adds a thumb at PointForValue and mouse dragging. A press captures the
 * mouse and sets the value; a move while captured sends kMoveValueChanged; the release ends the
 * capture and sends kValueChanged. Skin attributes arrive through ApplyAttribute, and names a
 * class does not handle go on to its base.
 */
#include "platform/dui/progress.h"

#include <algorithm>

#include "platform/dui/attribute_text.h"
#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

void* CProgressUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Progress") ? this : CLabelUI::GetInterface(name);
}

void CProgressUI::SetMinValue(int value) {
  // The current value is clamped again to the new range. Because each setter clamps at once, the
  // order of attributes matters: a value applied before a larger max is cut to the old max and is
  // not restored later.
  min_ = value;
  SetValue(value_);
}

void CProgressUI::SetMaxValue(int value) {
  max_ = value;
  SetValue(value_);
}

void CProgressUI::SetValue(int value) {
  // With max below min the value is pinned to min. This check also keeps std::clamp from being
  // called with its low bound above its high bound.
  value_ = max_ < min_ ? min_ : std::clamp(value, min_, max_);
  Invalidate();
}

void CProgressUI::SetHorizontal(bool on) {
  horizontal_ = on;
  Invalidate();
}

bool CProgressUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::Min:
      SetMinValue(ParseIntAttribute(value));
      break;
    case Attr::Max:
      SetMaxValue(ParseIntAttribute(value));
      break;
    case Attr::Value:
      SetValue(ParseIntAttribute(value));
      break;
    case Attr::Hor:
      SetHorizontal(ParseBoolAttribute(value));
      break;
    case Attr::ForeImage:
      SetImage(name, value);
      break;
    default:
      return CLabelUI::ApplyAttribute(name, value);
  }
  return true;
}

RECT CProgressUI::ValueRect() const {
  const RECT& r = ItemRect();
  // An empty range gives an empty rectangle at the top-left corner, so nothing is painted.
  if (max_ <= min_) return {r.left, r.top, r.left, r.top};
  // The arithmetic uses long long so that part times the pixel size cannot overflow int. A
  // horizontal bar fills from the left; a vertical one fills from the bottom up. For example, a
  // bar 200 wide with range 0..100 and value 25 ends 50 pixels from the left.
  const long long part = value_ - min_;
  const long long range = max_ - min_;
  RECT shown = r;
  if (horizontal_)
    shown.right = r.left + static_cast<int>(part * r.Width() / range);
  else
    shown.top = r.bottom - static_cast<int>(part * r.Height() / range);
  return shown;
}

void CProgressUI::PaintForeColor(IRenderer& renderer) {
  const RECT shown = ValueRect();
  if (IsDrawnColor(GetForeColor()) && !shown.IsEmpty()) renderer.FillRect(shown, GetForeColor());
}

void CProgressUI::PaintForeImage(IRenderer& renderer) {
  const std::string_view image = GetImage(Attr::ForeImage);
  const RECT shown = ValueRect();
  if (image.empty() || shown.IsEmpty()) return;
  // The image is clipped to the value's share, so only that part of it shows.
  ClipScope clip(renderer, shown);
  DrawImage(renderer, image);
}

void CSliderUI::PaintForeImage(IRenderer& renderer) {
  CProgressUI::PaintForeImage(renderer);
  // The thumb is painted after the fore image so that it lies on top.
  DoPaintThumb(renderer);
}

void CSliderUI::DoPaintThumb(IRenderer& renderer) {
  const POINT centre = PointForValue(GetValue());
  // The right and bottom edges are found as left or top plus the full size, so an odd size keeps
  // every pixel. For example, width 11 at centre 50 spans 45..56.
  const RECT thumb{centre.x - thumbSize_.cx / 2, centre.y - thumbSize_.cy / 2,
                   centre.x - thumbSize_.cx / 2 + thumbSize_.cx,
                   centre.y - thumbSize_.cy / 2 + thumbSize_.cy};
  // The pushed image is used while dragging and the hot image while hovering, each only when the
  // skin gives one; otherwise the plain thumb image is used.
  Attr slot = Attr::ThumbImage;
  if (captured_ && !GetImage(Attr::ThumbPushedImage).empty())
    slot = Attr::ThumbPushedImage;
  else if (hot_ && !GetImage(Attr::ThumbHotImage).empty())
    slot = Attr::ThumbHotImage;
  DrawImageAt(renderer, GetImage(slot), thumb);
}

void* CSliderUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Slider") ? this : CProgressUI::GetInterface(name);
}

int CSliderUI::ValueAtPoint(POINT pt) const {
  const RECT& r = ItemRect();
  const int range = GetMaxValue() - GetMinValue();
  // The track is the rectangle less one thumb, and the offset is measured from the thumb's centre
  // at the minimum. For example, width 110, thumb 10 and range 0..100 give a span of 100, so x 55
  // maps to 50. Points beyond either end clamp to min or max.
  const int span = IsHorizontal() ? r.Width() - thumbSize_.cx : r.Height() - thumbSize_.cy;
  if (span <= 0 || range <= 0) return GetMinValue();
  const int offset = IsHorizontal() ? pt.x - r.left - thumbSize_.cx / 2 : r.bottom - pt.y - thumbSize_.cy / 2;
  const long long v = GetMinValue() + static_cast<long long>(offset) * range / span;
  return static_cast<int>(std::clamp<long long>(v, GetMinValue(), GetMaxValue()));
}

POINT CSliderUI::PointForValue(int value) const {
  const RECT& r = ItemRect();
  const int range = GetMaxValue() - GetMinValue();
  const int span = IsHorizontal() ? r.Width() - thumbSize_.cx : r.Height() - thumbSize_.cy;
  const long long part =
      static_cast<long long>(std::clamp(value, GetMinValue(), GetMaxValue()) - GetMinValue());
  // The offset here rounds up, while ValueAtPoint truncates, so the value maps back to itself. For
  // example, span 150 and range 100: value 1 gives offset 2, and 2*100/150 gives 1 again.
  const int offset = range > 0 && span > 0 ? static_cast<int>((part * span + range - 1) / range) : 0;
  if (IsHorizontal()) return {r.left + thumbSize_.cx / 2 + offset, r.top + r.Height() / 2};
  return {r.left + r.Width() / 2, r.bottom - thumbSize_.cy / 2 - offset};
}

void CSliderUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEvent::ButtonDown:
    case UiEvent::DblClick:
      // A press sets the value but sends no notification; only a move or the release does.
      if (IsEnabled() && ItemRect().Contains(event.ptMouse)) {
        captured_ = true;
        SetValue(ValueAtPoint(event.ptMouse));
      }
      return;
    case UiEvent::MouseMove:
      if (captured_) {
        SetValue(ValueAtPoint(event.ptMouse));
        SendNotify(notify::kMoveValueChanged);
      }
      return;
    case UiEvent::ButtonUp:
      if (captured_) {
        captured_ = false;
        SetValue(ValueAtPoint(event.ptMouse));
        SendNotify(notify::kValueChanged);
      }
      return;
    case UiEvent::MouseEnter:
    case UiEvent::MouseLeave:
      // hot_ only chooses the thumb image; the event still goes on to the base class.
      hot_ = event.Type == UiEvent::MouseEnter;
      Invalidate();
      CProgressUI::DoEvent(event);
      return;
    default:
      CProgressUI::DoEvent(event);
  }
}

bool CSliderUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::ThumbSize:
      SetThumbSize(ParseSizeAttribute(value));
      break;
    case Attr::ThumbImage:
    case Attr::ThumbHotImage:
    case Attr::ThumbPushedImage:
      SetImage(name, value);
      break;
    default:
      return CProgressUI::ApplyAttribute(name, value);
  }
  return true;
}

}  // namespace mousecfg
