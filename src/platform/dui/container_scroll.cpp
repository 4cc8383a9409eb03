// CContainerUI's scrolling and painting; the rest of the class is in container.cpp.
#include <algorithm>

#include "platform/dui/container.h"
#include "platform/dui/renderer.h"

namespace mousecfg {

namespace {

// The wheel step used when scrollstepsize is 0.
constexpr int kDefaultScrollStep = 8;

// How far to scroll along one axis so that [start, end) shows in [clientStart, clientEnd).
int ScrollToShow(int start, int end, int clientStart, int clientEnd) {
  // Example: item [50,250) in client [100,200) gives -50. Item [150,260) in client [0,200) gives
  // min(60,150) = 60. The min stops an item longer than the client from scrolling past its top.
  if (start < clientStart) return start - clientStart;
  if (end > clientEnd) return std::min(end - clientEnd, start - clientStart);
  return 0;
}

}  // namespace

// The lambda creates only a missing bar, applying the stored style once at creation. An existing
// bar keeps its position, and a bar no longer wanted is destroyed.
void CContainerUI::EnableScrollBar(bool vertical, bool horizontal) {
  auto make = [&](std::unique_ptr<CScrollBarUI>& bar, bool wanted, bool isHorizontal,
                  const std::string& style) {
    if (wanted && !bar) {
      bar = std::make_unique<CScrollBarUI>(isHorizontal);
      bar->SetManager(GetManager(), this, GetManager() != nullptr);
      if (!style.empty()) bar->ApplyAttributeList(style);
    } else if (!wanted) {
      bar.reset();
    }
  };
  make(vscroll_, vertical, false, children_.VScrollStyle());
  make(hscroll_, horizontal, true, children_.HScrollStyle());
  NeedUpdate();
}

SIZE CContainerUI::GetScrollPos() const {
  return {hscroll_ ? hscroll_->GetScrollPos() : 0, vscroll_ ? vscroll_->GetScrollPos() : 0};
}

void CContainerUI::SetScrollPos(SIZE pos) {
  if (hscroll_) hscroll_->SetScrollPos(pos.cx);
  if (vscroll_) vscroll_->SetScrollPos(pos.cy);
}

void CContainerUI::EndDown() {
  // GetPos makes the manager finish layout first, so the range reflects the current children.
  GetPos();  // the range is known after layout
  if (vscroll_) vscroll_->SetScrollPos(vscroll_->GetScrollRange());
}

// Adds ScrollToShow's offset to the current position, and only on an axis whose bar has something
// to scroll.
void CContainerUI::EnsureVisible(int index) {
  CControlUI* item = GetItemAt(index);
  if (!item || !item->IsOwnVisible() || item->IsFloat()) return;
  GetPos();
  const RECT r = item->GetPos();
  const RECT client = ClientRect();
  if (vscroll_ && vscroll_->GetScrollRange() > 0)
    vscroll_->SetScrollPos(vscroll_->GetScrollPos() +
                           ScrollToShow(r.top, r.bottom, client.top, client.bottom));
  if (hscroll_ && hscroll_->GetScrollRange() > 0)
    hscroll_->SetScrollPos(hscroll_->GetScrollPos() +
                           ScrollToShow(r.left, r.right, client.left, client.right));
}

// Measures the content, gives up the bar's thickness when the content overflows, then shifts the
// layout area back by the scroll position and stretches it to the content's length. LayoutStack
// therefore places the children at their scrolled positions.
void CContainerUI::LayoutScrolled(RECT client, bool vertical) {
  CScrollBarUI* bar = vertical ? vscroll_.get() : hscroll_.get();
  if (!bar) {
    LayoutStack(client, vertical);
    return;
  }
  // The content's length: what the laid-out children ask along the axis, gaps included.
  long long extent = 0;
  int count = 0;
  for (int i = 0; i < ChildCount(); ++i) {
    CControlUI* child = ChildAt(i);
    if (!child->IsOwnVisible() || child->IsFloat()) continue;
    const RECT& pad = child->GetPadding();
    // Children are measured against the full client area, with the bar's thickness not taken off.
    const SIZE estimate = child->EstimateSize({client.Width(), client.Height()});
    const int main = vertical ? (estimate.cy ? ClampHeight(*child, estimate.cy) : 0)
                              : (estimate.cx ? ClampWidth(*child, estimate.cx) : 0);
    extent += main + (vertical ? pad.top + pad.bottom : pad.left + pad.right);
    ++count;
  }
  if (count > 1) extent += static_cast<long long>(count - 1) * GetChildPadding();
  const int length = vertical ? client.Height() : client.Width();
  // The cap keeps the content length and later sums within int.
  const int content = static_cast<int>(std::min<long long>(extent, 1 << 30));
  const int thickness = bar->GetThickness();
  RECT area = client;
  if (content > length) {
    if (vertical)
      area.right = std::max(area.left, area.right - thickness);
    else
      area.bottom = std::max(area.top, area.bottom - thickness);
  }
  // Example: content 500 and length 200 give a range of 300 and a page of 200.
  bar->SetScrollRange(content > length ? content - length : 0);
  bar->SetPageSize(length);
  const int pos = bar->GetScrollPos();
  if (vertical) {
    area.top -= pos;
    // The area is at least the client's length, so stretch children still fill the view when the
    // content is short.
    area.bottom = area.top + std::max(content, length);
    bar->SetPos({client.right - thickness, client.top, client.right, client.bottom}, false);
  } else {
    area.left -= pos;
    area.right = area.left + std::max(content, length);
    bar->SetPos({client.left, client.bottom - thickness, client.right, client.bottom}, false);
  }
  LayoutStack(area, vertical);
}

void CContainerUI::DoEvent(TEventUI& event) {
  // The vertical bar takes the wheel when it can scroll; otherwise the horizontal one does. A
  // wheel with no scrollable bar falls through to the base, which passes it to the parent.
  if (event.Type == UiEvent::ScrollWheel) {
    CScrollBarUI* bar = vscroll_ && vscroll_->GetScrollRange() > 0   ? vscroll_.get()
                        : hscroll_ && hscroll_->GetScrollRange() > 0 ? hscroll_.get()
                                                                     : nullptr;
    if (bar) {
      const int steps = static_cast<int>(static_cast<LPARAM>(event.wParam));
      const int step = GetScrollStepSize() > 0 ? GetScrollStepSize() : kDefaultScrollStep;
      // With 1 step and a step size of 8, the position moves 8 toward the start.
      bar->SetScrollPos(bar->GetScrollPos() - steps * step);
      return;
    }
  }
  CControlUI::DoEvent(event);
}

// The laid-out children are clipped to the client area less any visible bar. Floating children are
// painted after them without that clip, and the bars are painted last.
void CContainerUI::DoPaint(IRenderer& renderer, const RECT& dirty) {
  if (!IsOwnVisible() || Intersect(dirty, ItemRect()).IsEmpty()) return;
  CControlUI::DoPaint(renderer, dirty);
  RECT childArea = ClientRect();
  if (vscroll_ && vscroll_->GetScrollRange() > 0) childArea.right -= vscroll_->GetThickness();
  if (hscroll_ && hscroll_->GetScrollRange() > 0) childArea.bottom -= hscroll_->GetThickness();
  {
    ClipScope clip(renderer, childArea);
    for (int i = 0; i < ChildCount(); ++i)
      if (!ChildAt(i)->IsFloat()) ChildAt(i)->DoPaint(renderer, dirty);
  }
  for (int i = 0; i < ChildCount(); ++i)
    if (ChildAt(i)->IsFloat()) ChildAt(i)->DoPaint(renderer, dirty);
  for (CScrollBarUI* bar : {vscroll_.get(), hscroll_.get()})
    if (bar && bar->GetScrollRange() > 0) bar->DoPaint(renderer, dirty);
}

}  // namespace mousecfg
