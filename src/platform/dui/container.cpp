/*
 * Implements the container's list of children, its links to the paint manager, hit-testing and the
 * stacked layout. Most list operations pass straight to ContainerChildren, which owns the children
 * and asks for a relayout when they change. SetPos puts every child over the whole client area.
 * LayoutStack instead makes two passes over the visible, non-floating children: the first measures
 * each child and counts the ones that stretch, and the second divides the leftover length among
 * those and sets each rectangle. Floating children are placed last, by their offsets.
 */
#include "platform/dui/container.h"

#include <algorithm>

#include "platform/dui/attribute_text.h"
#include "platform/dui/paint_manager.h"
#include "platform/text/text.h"

namespace mousecfg {

void* CContainerUI::GetInterface(std::string_view name) {
  if (EqualsIgnoreCase(name, "Container") || EqualsIgnoreCase(name, "IContainer")) return this;
  return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const { return ChildAt(index); }

int CContainerUI::GetItemIndex(CControlUI* control) const { return children_.IndexOf(control); }

bool CContainerUI::SetItemIndex(CControlUI* control, int index) { return children_.Move(control, index); }

int CContainerUI::GetCount() const { return children_.Count(); }

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, children_.Count()); }

bool CContainerUI::AddAt(CControlUI* control, int index) { return children_.Insert(control, index); }

// A control this container does not hold gives index -1, so Remove returns false without calling
// RemoveAt.
bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
  const int index = GetItemIndex(control);
  return index >= 0 && RemoveAt(index, doNotDestroy);
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy) { return children_.RemoveAt(index, doNotDestroy); }

// Removes from the back, so each erase moves nothing. doNotDestroy defaults to false, so every
// child is deleted.
void CContainerUI::RemoveAll() {
  while (children_.Count() > 0) RemoveAt(children_.Count() - 1);
}

void CContainerUI::ForgetChild(CControlUI* child) { children_.Forget(child); }

// The children and both bars get this container as their parent. init is passed through, so each
// one's DoInit runs the first time a manager arrives.
void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  CControlUI::SetManager(manager, parent, init);
  children_.SetManager(manager, init);
  for (CScrollBarUI* bar : {vscroll_.get(), hscroll_.get()})
    if (bar) bar->SetManager(manager, this, init);
}

// Each visible child covers the client area, clamped to its minimum and maximum. Floating children
// are placed by their offsets from the rectangle.
void CContainerUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  children_.PlaceOverClient(ItemRect());
}

namespace {

// One axis of a stack: "main" runs along the stack, "cross" across it. Sums of sizes, paddings and
// gaps are 64-bit (each may be as large as an int), saturated where a rectangle stores them.
struct Axis {
  bool vertical;
  int64_t Main(SIZE s) const { return vertical ? s.cy : s.cx; }
  int64_t Cross(SIZE s) const { return vertical ? s.cx : s.cy; }
  int64_t MainBefore(const RECT& pad) const { return vertical ? pad.top : pad.left; }
  int64_t MainAfter(const RECT& pad) const { return vertical ? pad.bottom : pad.right; }
  int64_t CrossBefore(const RECT& pad) const { return vertical ? pad.left : pad.top; }
  int64_t CrossAfter(const RECT& pad) const { return vertical ? pad.right : pad.bottom; }
  int64_t ClampMain(const CControlUI& c, int64_t v) const {
    return vertical ? ClampHeight(c, SaturatedInt(v)) : ClampWidth(c, SaturatedInt(v));
  }
  int64_t ClampCross(const CControlUI& c, int64_t v) const {
    return vertical ? ClampWidth(c, SaturatedInt(v)) : ClampHeight(c, SaturatedInt(v));
  }
  SIZE Make(int64_t main, int64_t cross) const {
    return vertical ? SIZE{SaturatedInt(cross), SaturatedInt(main)}
                    : SIZE{SaturatedInt(main), SaturatedInt(cross)};
  }
};

// When there is no free space, or negative free space because the content overflows, the offset is
// 0 and the overflow runs past the far end. For example, with 10 free, Centre gives 5, End gives
// 10 and Start gives 0.
int64_t AlignOffset(ChildAlign align, int64_t free) {
  if (free <= 0) return 0;
  if (align == ChildAlign::Centre) return free / 2;
  if (align == ChildAlign::End) return free;
  return 0;
}

}  // namespace

void CContainerUI::LayoutStack(RECT client, bool vertical) {
  const Axis axis{vertical};
  const int64_t mainStart = vertical ? client.top : client.left;
  const int64_t crossStart = vertical ? client.left : client.top;
  const int64_t mainSpace = vertical ? client.Height() : client.Width();
  const int64_t crossSpace = vertical ? client.Width() : client.Height();
  // The horizontal alignment setting acts across a vertical stack but along a horizontal one; the
  // vertical setting does the reverse.
  const ChildAlign crossAlign = vertical ? GetChildAlign() : GetChildVAlign();
  const ChildAlign mainAlign = vertical ? GetChildVAlign() : GetChildAlign();

  struct Entry {
    CControlUI* control;
    SIZE estimate;
    int64_t fixedMain;  // estimated main size (0 = stretch) plus paddings
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<size_t>(ChildCount()));
  int64_t stretchCount = 0;
  int64_t fixedTotal = 0;
  for (int i = 0; i < ChildCount(); ++i) {
    CControlUI* child = ChildAt(i);
    // Hidden and floating children take no space and get no gap.
    if (!child->IsOwnVisible() || child->IsFloat()) continue;
    const RECT& pad = child->GetPadding();
    const int64_t crossAvailable =
        std::max<int64_t>(0, crossSpace - axis.CrossBefore(pad) - axis.CrossAfter(pad));
    SIZE estimate = child->EstimateSize(axis.Make(mainSpace, crossAvailable));
    int64_t main = axis.Main(estimate);
    // A main size of 0 marks a stretch child. It is kept at 0 in the estimate so the second pass
    // can recognise it, and its fixedMain holds only its paddings.
    if (main == 0)
      ++stretchCount;
    else
      main = axis.ClampMain(*child, main);
    estimate = axis.Make(main, axis.Cross(estimate));
    const int64_t fixed = main + axis.MainBefore(pad) + axis.MainAfter(pad);
    fixedTotal += fixed;
    entries.push_back({child, estimate, fixed});
  }
  // n laid-out children have n-1 gaps between them.
  if (!entries.empty()) fixedTotal += (static_cast<int64_t>(entries.size()) - 1) * GetChildPadding();
  // Example: mainSpace 301, fixedTotal 100 and two stretch children give share 100 each. When the
  // fixed parts already overflow, share is 0.
  const int64_t share = stretchCount > 0 ? std::max<int64_t>(0, (mainSpace - fixedTotal) / stretchCount) : 0;

  // Alignment along the stack applies only when nothing stretches, because stretch children take
  // up all the free space.
  int64_t pos = mainStart + (stretchCount == 0 ? AlignOffset(mainAlign, mainSpace - fixedTotal) : 0);
  int64_t stretchSeen = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    const RECT& pad = e.control->GetPadding();
    int64_t main = axis.Main(e.estimate);
    if (main == 0) {
      ++stretchSeen;
      main = share;
      // Continuing the example, the last stretch child gets 101 rather than 100, so the remainder
      // from the division is not lost.
      if (stretchSeen == stretchCount) {
        // The last stretch child takes what is left after everything that follows it.
        int64_t after = 0;
        for (size_t j = k + 1; j < entries.size(); ++j) after += entries[j].fixedMain + GetChildPadding();
        main = std::max<int64_t>(
            0, mainStart + mainSpace - pos - axis.MainBefore(pad) - axis.MainAfter(pad) - after);
      }
      // Clamping after the share is worked out can leave a gap at the end or push children past
      // it.
      main = axis.ClampMain(*e.control, main);
    }
    // Across the stack a child keeps its fixed size, even where it is wider than the client; without
    // one it fills the client less its paddings. Either way its minimum and maximum clamp it.
    int64_t cross = std::max<int64_t>(0, axis.Cross(e.estimate));
    if (cross == 0) cross = std::max<int64_t>(0, crossSpace - axis.CrossBefore(pad) - axis.CrossAfter(pad));
    cross = axis.ClampCross(*e.control, cross);
    // crossFree is negative when a fixed size is wider than the space. AlignOffset then gives 0,
    // so the child starts at its leading padding.
    const int64_t crossFree = crossSpace - axis.CrossBefore(pad) - axis.CrossAfter(pad) - cross;
    const int64_t crossPos = crossStart + axis.CrossBefore(pad) + AlignOffset(crossAlign, crossFree);
    const int64_t mainPos = pos + axis.MainBefore(pad);
    const RECT r = vertical ? RECT{SaturatedInt(crossPos), SaturatedInt(mainPos),
                                   SaturatedInt(crossPos + cross), SaturatedInt(mainPos + main)}
                            : RECT{SaturatedInt(mainPos), SaturatedInt(crossPos),
                                   SaturatedInt(mainPos + main), SaturatedInt(crossPos + cross)};
    e.control->SetPos(r, false);
    // The next child starts after this one's trailing padding and one gap.
    pos = mainPos + main + axis.MainAfter(pad) + GetChildPadding();
  }
  // Floating children are placed after the stack, relative to the whole rectangle rather than the
  // client area.
  for (int i = 0; i < ChildCount(); ++i) {
    CControlUI* child = ChildAt(i);
    if (child->IsOwnVisible() && child->IsFloat()) PlaceFloat(child);
  }
}

// Hits only inside this rectangle. Bars are tested first so they win over the content beneath
// them, then the children from the topmost down. The container itself is returned only if it takes
// the mouse.
CControlUI* CContainerUI::FindControlAt(POINT pt) {
  if (!IsVisible() || !ItemRect().Contains(pt)) return nullptr;
  for (CScrollBarUI* bar : {vscroll_.get(), hscroll_.get()})
    if (CControlUI* hit = bar ? bar->FindControlAt(pt) : nullptr) return hit;
  if (CControlUI* hit = children_.FindAt(pt, ItemRect())) return hit;
  return IsMouseEnabled() ? this : nullptr;
}

bool CContainerUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::VScrollBar:
      // Each toggle keeps the other bar as it is.
      EnableScrollBar(ParseBoolAttribute(value), hscroll_ != nullptr);
      return true;
    case Attr::HScrollBar:
      EnableScrollBar(vscroll_ != nullptr, ParseBoolAttribute(value));
      return true;
    default:
      break;
  }
  // An attribute ContainerChildren does not handle goes to CControlUI.
  if (!children_.ApplyAttribute(name, value)) return CControlUI::ApplyAttribute(name, value);
  // A style applies to a bar that exists; a bar made later takes it when it is made.
  if (name == Attr::VScrollBarStyle && vscroll_) vscroll_->ApplyAttributeList(children_.VScrollStyle());
  if (name == Attr::HScrollBarStyle && hscroll_) hscroll_->ApplyAttributeList(children_.HScrollStyle());
  return true;
}

}  // namespace mousecfg
