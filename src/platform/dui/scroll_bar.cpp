#include "platform/dui/scroll_bar.h"

#include <algorithm>

#include "platform/dui/attribute_text.h"
#include "platform/dui/container.h"
#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {
constexpr int kDefaultThickness = 16;
constexpr int kMinThumb = 8;
}  // namespace

CScrollBarUI::CScrollBarUI(bool horizontal) : horizontal_(horizontal) {}

void* CScrollBarUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "ScrollBar") ? this : CControlUI::GetInterface(name);
}

void CScrollBarUI::SetScrollRange(int range) {
  range_ = std::max(0, range);
  if (pos_ > range_) pos_ = range_;
}

void CScrollBarUI::SetScrollPos(int pos) {
  pos = std::clamp(pos, 0, range_);
  if (pos == pos_) return;
  pos_ = pos;
  NeedUpdate();  // the owner places its children again
}

int CScrollBarUI::GetThickness() const {
  const int fixed = horizontal_ ? GetFixedHeight() : GetFixedWidth();
  return fixed > 0 ? fixed : kDefaultThickness;
}

RECT CScrollBarUI::GetThumbRect() const {
  const RECT& r = ItemRect();
  const int track = horizontal_ ? r.Width() : r.Height();
  const int content = track + range_;
  if (content <= 0 || range_ <= 0) return r;
  const int length = std::clamp(static_cast<int>(static_cast<long long>(track) * track / content),
                                std::min(kMinThumb, track), track);
  const int offset = static_cast<int>(static_cast<long long>(track - length) * pos_ / range_);
  if (horizontal_) return {r.left + offset, r.top, r.left + offset + length, r.bottom};
  return {r.left, r.top + offset, r.right, r.top + offset + length};
}

void CScrollBarUI::DoEvent(TEventUI& event) {
  const RECT thumb = GetThumbRect();
  switch (event.Type) {
    case UiEvent::ButtonDown:
    case UiEvent::DblClick:
      if (!IsEnabled()) return;
      if (thumb.Contains(event.ptMouse)) {
        dragging_ = true;
        dragStart_ = event.ptMouse;
        dragStartPos_ = pos_;
      } else {
        const bool before = horizontal_ ? event.ptMouse.x < thumb.left : event.ptMouse.y < thumb.top;
        const int page = std::max(1, page_);
        SetScrollPos(pos_ + (before ? -page : page));
      }
      Invalidate();
      return;
    case UiEvent::MouseMove:
      if (dragging_) {
        const RECT& r = ItemRect();
        const int free = (horizontal_ ? r.Width() - thumb.Width() : r.Height() - thumb.Height());
        const int moved = horizontal_ ? event.ptMouse.x - dragStart_.x : event.ptMouse.y - dragStart_.y;
        if (free > 0)
          SetScrollPos(dragStartPos_ + static_cast<int>(static_cast<long long>(moved) * range_ / free));
      }
      return;
    case UiEvent::ButtonUp:
      dragging_ = false;
      Invalidate();
      return;
    case UiEvent::MouseEnter:
    case UiEvent::MouseLeave:
      hot_ = event.Type == UiEvent::MouseEnter;
      Invalidate();
      return;
    default:
      CControlUI::DoEvent(event);  // the wheel goes to the owner
  }
}

bool CScrollBarUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::ThumbNormalImage:
    case Attr::ThumbHotImage:
    case Attr::ThumbPushedImage:
    case Attr::BkNormalImage:
    case Attr::RailNormalImage:
      SetImage(name, value);
      break;
    case Attr::ThumbColor:
      thumbColor_ = ParseColorAttribute(value);
      break;
    default:
      return CControlUI::ApplyAttribute(name, value);
  }
  return true;
}

void CScrollBarUI::PaintStatusImage(IRenderer& renderer) {
  DrawImage(renderer, GetImage(Attr::BkNormalImage));
  const RECT thumb = GetThumbRect();
  Attr slot = Attr::ThumbNormalImage;
  if (dragging_ && !GetImage(Attr::ThumbPushedImage).empty())
    slot = Attr::ThumbPushedImage;
  else if (hot_ && !GetImage(Attr::ThumbHotImage).empty())
    slot = Attr::ThumbHotImage;
  if (!GetImage(slot).empty()) {
    DrawImageAt(renderer, GetImage(slot), thumb);
    return;
  }
  renderer.FillRect(thumb, IsDrawnColor(thumbColor_) ? thumbColor_ : 0xFFC0C0C0);
}

}  // namespace mousecfg
