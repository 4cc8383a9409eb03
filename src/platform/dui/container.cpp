#include "platform/dui/container.h"

#include <algorithm>

#include "platform/dui/attribute_text.h"
#include "platform/dui/paint_manager.h"
#include "platform/text/text.h"

namespace mousecfg {

int ClampWidth(const CControlUI& c, int cx) {
  return std::max(c.GetMinWidth(), std::min(cx, c.GetMaxWidth()));
}

int ClampHeight(const CControlUI& c, int cy) {
  return std::max(c.GetMinHeight(), std::min(cy, c.GetMaxHeight()));
}

CContainerUI::~CContainerUI() {
  std::vector<CControlUI*> items;
  items.swap(items_);
  for (CControlUI* item : items) delete item;
}

void* CContainerUI::GetInterface(std::string_view name) {
  if (EqualsIgnoreCase(name, "Container") || EqualsIgnoreCase(name, "IContainer")) return this;
  return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const { return ChildAt(index); }

CControlUI* CContainerUI::ChildAt(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
  return items_[index];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
  const auto it = std::find(items_.begin(), items_.end(), control);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

bool CContainerUI::SetItemIndex(CControlUI* control, int index) {
  const int from = GetItemIndex(control);
  if (from < 0 || index < 0 || index >= static_cast<int>(items_.size())) return false;
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + index, control);
  NeedUpdate();
  return true;
}

int CContainerUI::GetCount() const { return static_cast<int>(items_.size()); }

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, static_cast<int>(items_.size())); }

bool CContainerUI::AddAt(CControlUI* control, int index) {
  if (!control || index < 0 || index > static_cast<int>(items_.size())) return false;
  items_.insert(items_.begin() + index, control);
  control->SetManager(GetManager(), this, GetManager() != nullptr);
  NeedUpdate();
  return true;
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
  const int index = GetItemIndex(control);
  return index >= 0 && RemoveAt(index, doNotDestroy);
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  CControlUI* control = items_[index];
  items_.erase(items_.begin() + index);
  control->SetManager(GetManager(), nullptr, false);
  if (!doNotDestroy) delete control;
  NeedUpdate();
  return true;
}

void CContainerUI::RemoveAll() {
  while (!items_.empty()) RemoveAt(static_cast<int>(items_.size()) - 1);
}

void CContainerUI::ForgetChild(CControlUI* child) {
  items_.erase(std::remove(items_.begin(), items_.end(), child), items_.end());
}

void CContainerUI::SetInset(RECT inset) {
  inset_ = inset;
  NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
  childPadding_ = padding;
  NeedUpdate();
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  CControlUI::SetManager(manager, parent, init);
  for (int i = 0; i < ChildCount(); ++i) ChildAt(i)->SetManager(manager, this, init);
  for (CScrollBarUI* bar : {vscroll_.get(), hscroll_.get()})
    if (bar) bar->SetManager(manager, this, init);
}

RECT CContainerUI::ClientRect() const { return Deflate(ItemRect(), inset_); }

void CContainerUI::PlaceFloat(CControlUI* child) const {
  const RECT& p = ItemRect();
  const SIZE xy = child->GetFixedXY();
  const int64_t w = child->GetFixedWidth();
  const int64_t h = child->GetFixedHeight();
  const int64_t left = xy.cx >= 0 ? p.left + int64_t{xy.cx} : p.right + int64_t{xy.cx} - w;
  const int64_t top = xy.cy >= 0 ? p.top + int64_t{xy.cy} : p.bottom + int64_t{xy.cy} - h;
  child->SetPos({SaturatedInt(left), SaturatedInt(top), SaturatedInt(left + w), SaturatedInt(top + h)},
                false);
}

void CContainerUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  const RECT client = ClientRect();
  for (int i = 0; i < ChildCount(); ++i) {
    CControlUI* child = ChildAt(i);
    if (!child->IsOwnVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloat(child);
      continue;
    }
    child->SetPos(
        TopLeftPart(client, ClampWidth(*child, client.Width()), ClampHeight(*child, client.Height())), false);
  }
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
  const ChildAlign crossAlign = vertical ? childAlign_ : childVAlign_;
  const ChildAlign mainAlign = vertical ? childVAlign_ : childAlign_;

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
    if (!child->IsOwnVisible() || child->IsFloat()) continue;
    const RECT& pad = child->GetPadding();
    const int64_t crossAvailable =
        std::max<int64_t>(0, crossSpace - axis.CrossBefore(pad) - axis.CrossAfter(pad));
    SIZE estimate = child->EstimateSize(axis.Make(mainSpace, crossAvailable));
    int64_t main = axis.Main(estimate);
    if (main == 0)
      ++stretchCount;
    else
      main = axis.ClampMain(*child, main);
    estimate = axis.Make(main, axis.Cross(estimate));
    const int64_t fixed = main + axis.MainBefore(pad) + axis.MainAfter(pad);
    fixedTotal += fixed;
    entries.push_back({child, estimate, fixed});
  }
  if (!entries.empty()) fixedTotal += (static_cast<int64_t>(entries.size()) - 1) * childPadding_;
  const int64_t share = stretchCount > 0 ? std::max<int64_t>(0, (mainSpace - fixedTotal) / stretchCount) : 0;

  int64_t pos = mainStart + (stretchCount == 0 ? AlignOffset(mainAlign, mainSpace - fixedTotal) : 0);
  int64_t stretchSeen = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    const RECT& pad = e.control->GetPadding();
    int64_t main = axis.Main(e.estimate);
    if (main == 0) {
      ++stretchSeen;
      main = share;
      if (stretchSeen == stretchCount) {
        // The last stretch child takes what is left after everything that follows it.
        int64_t after = 0;
        for (size_t j = k + 1; j < entries.size(); ++j) after += entries[j].fixedMain + childPadding_;
        main = std::max<int64_t>(
            0, mainStart + mainSpace - pos - axis.MainBefore(pad) - axis.MainAfter(pad) - after);
      }
      main = axis.ClampMain(*e.control, main);
    }
    // Across the stack a child keeps its fixed size, even where it is wider than the client; without
    // one it fills the client less its paddings. Either way its minimum and maximum clamp it.
    int64_t cross = std::max<int64_t>(0, axis.Cross(e.estimate));
    if (cross == 0) cross = std::max<int64_t>(0, crossSpace - axis.CrossBefore(pad) - axis.CrossAfter(pad));
    cross = axis.ClampCross(*e.control, cross);
    const int64_t crossFree = crossSpace - axis.CrossBefore(pad) - axis.CrossAfter(pad) - cross;
    const int64_t crossPos = crossStart + axis.CrossBefore(pad) + AlignOffset(crossAlign, crossFree);
    const int64_t mainPos = pos + axis.MainBefore(pad);
    const RECT r = vertical ? RECT{SaturatedInt(crossPos), SaturatedInt(mainPos),
                                   SaturatedInt(crossPos + cross), SaturatedInt(mainPos + main)}
                            : RECT{SaturatedInt(mainPos), SaturatedInt(crossPos),
                                   SaturatedInt(mainPos + main), SaturatedInt(crossPos + cross)};
    e.control->SetPos(r, false);
    pos = mainPos + main + axis.MainAfter(pad) + childPadding_;
  }
  for (int i = 0; i < ChildCount(); ++i) {
    CControlUI* child = ChildAt(i);
    if (child->IsOwnVisible() && child->IsFloat()) PlaceFloat(child);
  }
}

CControlUI* CContainerUI::FindControlAt(POINT pt) {
  if (!IsVisible() || !ItemRect().Contains(pt)) return nullptr;
  for (CScrollBarUI* bar : {vscroll_.get(), hscroll_.get()})
    if (CControlUI* hit = bar ? bar->FindControlAt(pt) : nullptr) return hit;
  if (mouseChild_) {
    const RECT client = ClientRect();
    for (int i = ChildCount() - 1; i >= 0; --i) {
      CControlUI* child = ChildAt(i);
      CControlUI* hit = child->FindControlAt(pt);
      if (hit && (child->IsFloat() || client.Contains(pt))) return hit;
    }
  }
  return IsMouseEnabled() ? this : nullptr;
}

namespace {
ChildAlign ParseAlign(std::string_view value) {
  const std::string v = AsciiLower(value);
  if (v == "center" || v == "vcenter" || v == "centre") return ChildAlign::Centre;
  if (v == "right" || v == "bottom") return ChildAlign::End;
  return ChildAlign::Start;
}
}  // namespace

bool CContainerUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::Inset:
      SetInset(ParseRectAttribute(value));
      break;
    case Attr::ChildPadding:
      SetChildPadding(ParseIntAttribute(value));
      break;
    case Attr::ChildAlign:
      childAlign_ = ParseAlign(value);
      NeedUpdate();
      break;
    case Attr::ChildVAlign:
      childVAlign_ = ParseAlign(value);
      NeedUpdate();
      break;
    case Attr::MouseChild:
      SetMouseChildEnabled(ParseBoolAttribute(value));
      break;
    case Attr::VScrollBar:
      EnableScrollBar(ParseBoolAttribute(value), hscroll_ != nullptr);
      break;
    case Attr::HScrollBar:
      EnableScrollBar(vscroll_ != nullptr, ParseBoolAttribute(value));
      break;
    case Attr::VScrollBarStyle:
      vscrollStyle_ = std::string(value);
      if (vscroll_) vscroll_->ApplyAttributeList(vscrollStyle_);
      break;
    case Attr::HScrollBarStyle:
      hscrollStyle_ = std::string(value);
      if (hscroll_) hscroll_->ApplyAttributeList(hscrollStyle_);
      break;
    case Attr::ScrollStepSize:
      scrollStepSize_ = std::max(0, ParseIntAttribute(value));
      break;
    default:
      return CControlUI::ApplyAttribute(name, value);
  }
  return true;
}

}  // namespace mousecfg
