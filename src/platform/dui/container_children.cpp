/*
 * Keeps a control's owned children in order, together with the settings used to place them. Each
 * change that affects placement calls the owner's NeedUpdate so the manager lays out again. Insert
 * attaches a child to the owner's manager. RemoveAt detaches the child before it may be deleted.
 * Forget drops a child that is being destroyed. The placement helpers add in 64 bits and saturate
 * the results back into int.
 */
#include "platform/dui/container_children.h"

#include <algorithm>

#include "platform/dui/attribute_text.h"
#include "platform/text/text.h"

namespace mousecfg {

// The maximum is applied first and the minimum last, so the minimum wins when they conflict. For
// example, min 50, max 30 and cx 40 give 50.
int ClampWidth(const CControlUI& c, int cx) {
  return std::max(c.GetMinWidth(), std::min(cx, c.GetMaxWidth()));
}

int ClampHeight(const CControlUI& c, int cy) {
  return std::max(c.GetMinHeight(), std::min(cy, c.GetMaxHeight()));
}

// The list is moved out before deleting, so a child that removes itself from items_ in its
// destructor finds the list empty and cannot disturb this loop.
ContainerChildren::~ContainerChildren() {
  std::vector<CControlUI*> items;
  items.swap(items_);
  for (CControlUI* item : items) delete item;
}

CControlUI* ContainerChildren::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

int ContainerChildren::IndexOf(CControlUI* control) const {
  const auto it = std::find(items_.begin(), items_.end(), control);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// The control is erased before it is reinserted, so index must name an existing slot. For example,
// [a,b,c] with Move(a,2) gives [b,c,a].
bool ContainerChildren::Move(CControlUI* control, int index) {
  const int from = IndexOf(control);
  if (from < 0 || index < 0 || index >= Count()) return false;
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + index, control);
  owner_.NeedUpdate();
  return true;
}

// index may equal Count, which appends. init is true only when the owner already has a manager.
bool ContainerChildren::Insert(CControlUI* control, int index) {
  if (!control || index < 0 || index > Count()) return false;
  items_.insert(items_.begin() + index, control);
  control->SetManager(owner_.GetManager(), &owner_, owner_.GetManager() != nullptr);
  owner_.NeedUpdate();
  return true;
}

// The parent is cleared before the delete, so the child's destructor does not reach back into this
// list. The manager is kept, so the destructor can still report to it.
bool ContainerChildren::RemoveAt(int index, bool doNotDestroy) {
  if (index < 0 || index >= Count()) return false;
  CControlUI* control = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  control->SetManager(owner_.GetManager(), nullptr, false);
  if (!doNotDestroy) delete control;
  owner_.NeedUpdate();
  return true;
}

// Erases every occurrence of the child, without deleting it or asking for a relayout.
void ContainerChildren::Forget(CControlUI* child) {
  items_.erase(std::remove(items_.begin(), items_.end(), child), items_.end());
}

void ContainerChildren::SetManager(CPaintManagerUI* manager, bool init) {
  for (CControlUI* child : items_) child->SetManager(manager, &owner_, init);
}

// An offset of 0 or more counts from the near edge. A negative one counts from the far edge: with
// p.right 200, xy.cx -10 and w 50, the child spans 140 to 190.
void ContainerChildren::PlaceFloat(CControlUI& child, const RECT& p) {
  const SIZE xy = child.GetFixedXY();
  const int64_t w = child.GetFixedWidth();
  const int64_t h = child.GetFixedHeight();
  const int64_t left = xy.cx >= 0 ? p.left + int64_t{xy.cx} : p.right + int64_t{xy.cx} - w;
  const int64_t top = xy.cy >= 0 ? p.top + int64_t{xy.cy} : p.bottom + int64_t{xy.cy} - h;
  child.SetPos({SaturatedInt(left), SaturatedInt(top), SaturatedInt(left + w), SaturatedInt(top + h)}, false);
}

void ContainerChildren::PlaceOverClient(const RECT& ownerRect) const {
  const RECT client = Client(ownerRect);
  for (CControlUI* child : items_) {
    if (!child->IsOwnVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloat(*child, ownerRect);
      continue;
    }
    child->SetPos(
        TopLeftPart(client, ClampWidth(*child, client.Width()), ClampHeight(*child, client.Height())), false);
  }
}

// Searches from the last child, which is the one drawn on top. A floating child may be hit outside
// the client area.
CControlUI* ContainerChildren::FindAt(POINT pt, const RECT& ownerRect) const {
  if (!mouseChild_) return nullptr;
  const RECT client = Client(ownerRect);
  for (int i = Count() - 1; i >= 0; --i) {
    CControlUI* child = items_[static_cast<size_t>(i)];
    CControlUI* hit = child->FindControlAt(pt);
    if (hit && (child->IsFloat() || client.Contains(pt))) return hit;
  }
  return nullptr;
}

void ContainerChildren::SetInset(RECT inset) {
  inset_ = inset;
  owner_.NeedUpdate();
}

void ContainerChildren::SetChildPadding(int padding) {
  childPadding_ = padding;
  owner_.NeedUpdate();
}

namespace {
// Any other value, including "left" and "top", means Start.
ChildAlign ParseAlign(std::string_view value) {
  const std::string v = AsciiLower(value);
  if (v == "center" || v == "vcenter" || v == "centre") return ChildAlign::Centre;
  if (v == "right" || v == "bottom") return ChildAlign::End;
  return ChildAlign::Start;
}
}  // namespace

bool ContainerChildren::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::Inset:
      SetInset(ParseRectAttribute(value));
      break;
    case Attr::ChildPadding:
      SetChildPadding(ParseIntAttribute(value));
      break;
    case Attr::ChildAlign:
      childAlign_ = ParseAlign(value);
      owner_.NeedUpdate();
      break;
    case Attr::ChildVAlign:
      childVAlign_ = ParseAlign(value);
      owner_.NeedUpdate();
      break;
    case Attr::MouseChild:
      SetMouseChild(ParseBoolAttribute(value));
      break;
    case Attr::ScrollStepSize:
      // A negative step is stored as 0, and the container then uses its default step.
      scrollStepSize_ = std::max(0, ParseIntAttribute(value));
      break;
    // The styles are only stored here; the container applies them to its bars.
    case Attr::VScrollBarStyle:
      vscrollStyle_ = std::string(value);
      break;
    case Attr::HScrollBarStyle:
      hscrollStyle_ = std::string(value);
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace mousecfg
