/*
 * The base control stores its rectangle, size limits, visibility, colours, images and text, and
 * tells its manager about each change through NeedUpdate or Invalidate. Layout is lazy: GetPos
 * asks the manager to finish layout. SetPos records the rectangle and, for a floating control,
 * works out its offsets again. Attributes arrive as text, are turned into ids and are handled in
 * ApplyAttribute. Events the control does not use go to its parent. The destructor unlinks the
 * control from its parent and its manager.
 */
#include "platform/dui/control.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dui/attribute_text.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/resource_manager.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {
const std::string kEmpty;
}  // namespace

CControlUI::CControlUI() = default;

// Unlinking leaves neither the parent's list nor the manager holding a pointer to the destroyed
// control.
CControlUI::~CControlUI() {
  if (parent_) parent_->ForgetChild(this);
  if (manager_) manager_->ControlDestroyed(this);
}

void* CControlUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Control") ? this : nullptr;
}

// DoInit runs at most once, on the first call that has init set and a manager.
void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  manager_ = manager;
  parent_ = parent;
  if (init && manager && !initialised_) {
    initialised_ = true;
    DoInit();
  }
}

const std::string& CControlUI::GetGroup() const { return kEmpty; }

std::string CControlUI::GetText() const {
  // When resourceText_ is set, text_ is a key looked up in the resource manager.
  return resourceText_ ? CResourceManager::GetInstance().GetText(text_) : text_;
}

void CControlUI::SetText(std::string text) {
  // Setting the same text again causes no repaint.
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
}

void CControlUI::SetResourceText(bool on) {
  resourceText_ = on;
  Invalidate();
}

void CControlUI::SetBkColor(DWORD color) {
  bkColor_ = color;
  Invalidate();
}

void CControlUI::SetForeColor(DWORD color) {
  foreColor_ = color;
  Invalidate();
}

void CControlUI::SetBorderColor(DWORD color) {
  borderColor_ = color;
  Invalidate();
}

void CControlUI::SetBorderSize(int size) {
  borderSize_ = size;
  Invalidate();
}

std::string_view CControlUI::GetImage(Attr slot) const {
  for (const auto& [name, image] : images_)
    if (name == slot) return image.View();
  return {};
}

void CControlUI::SetImage(Attr slot, std::string_view image) {
  SharedText* kept = nullptr;
  for (auto& [name, value] : images_)
    if (name == slot) kept = &value;
  if (kept)
    *kept = TextOf(image);
  else
    images_.push_back({slot, TextOf(image)});
  Invalidate();
}

// A control counts as visible only if it and every ancestor are shown.
bool CControlUI::IsVisible() const {
  for (const CControlUI* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->internVisible_) return false;
  return true;
}

namespace {
bool IsSelfOrDescendant(const CControlUI* control, const CControlUI* ancestor) {
  for (const CControlUI* c = control; c; c = c->GetParent())
    if (c == ancestor) return true;
  return false;
}
}  // namespace

// Hiding a control that holds the focus, or has a descendant holding it, clears the focus.
void CControlUI::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  if (!visible && manager_ && manager_->GetFocus() && IsSelfOrDescendant(manager_->GetFocus(), this))
    manager_->SetFocus(nullptr);
  NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool visible) {
  if (internVisible_ == visible) return;
  internVisible_ = visible;
  if (!visible && manager_ && manager_->GetFocus() && IsSelfOrDescendant(manager_->GetFocus(), this))
    manager_->SetFocus(nullptr);
  NeedParentUpdate();
}

void CControlUI::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Invalidate();
}

bool CControlUI::IsFocused() const { return manager_ && manager_->GetFocus() == this; }

void CControlUI::SetFocus() {
  if (manager_) manager_->SetFocus(this);
}

void CControlUI::SetFloat(bool on) {
  if (float_ == on) return;
  // Example: parent left 100, top 50 and a control at (130,70,230,90) give offsets (30,20) and
  // size (100,20).
  if (on && parent_ && placed_) {
    // A control the layout has placed starts floating where it stands, unless a pos was given since.
    const RECT r = GetPos();
    const RECT& p = parent_->rect_;
    fixedXY_ = {SaturatedDifference(r.left, p.left), SaturatedDifference(r.top, p.top)};
    fixedSize_ = {r.Width(), r.Height()};
  }
  float_ = on;
  NeedParentUpdate();
}

const RECT& CControlUI::GetPos() const {
  if (manager_) manager_->EnsureLayout();
  return rect_;
}

void CControlUI::SetPos(RECT rc, bool needInvalidate) {
  // An inverted rectangle collapses to zero width or height.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  rect_ = rc;
  placed_ = true;
  if (float_ && parent_) {
    // Keep the place across later layouts, counted from the edge the offset names.
    const RECT& p = parent_->rect_;
    // The sign of the existing offset picks the edge. For example, with an offset of -10, parent
    // right 300 and rc.right 280, the new offset is -20.
    fixedXY_.cx =
        fixedXY_.cx >= 0 ? SaturatedDifference(rc.left, p.left) : SaturatedDifference(rc.right, p.right);
    fixedXY_.cy =
        fixedXY_.cy >= 0 ? SaturatedDifference(rc.top, p.top) : SaturatedDifference(rc.bottom, p.bottom);
    fixedSize_ = {rc.Width(), rc.Height()};
  }
  if (needInvalidate) Invalidate();
}

// Right and bottom are also measured from the parent's left and top, so the result is the
// rectangle in the parent's coordinates. The parent's rect_ is read without waiting for layout.
RECT CControlUI::GetRelativePos() const {
  const RECT& r = GetPos();
  if (!parent_) return r;
  const RECT& p = parent_->rect_;
  return {SaturatedDifference(r.left, p.left), SaturatedDifference(r.top, p.top),
          SaturatedDifference(r.right, p.left), SaturatedDifference(r.bottom, p.top)};
}

void CControlUI::SetPadding(RECT padding) {
  padding_ = padding;
  NeedParentUpdate();
}

void CControlUI::SetFixedXY(SIZE xy) {
  fixedXY_ = xy;
  // Clearing placed_ stops a later SetFloat from overwriting the offsets given here.
  placed_ = false;
  NeedParentUpdate();
}

// Negative sizes are ignored here and in the setters below.
void CControlUI::SetFixedWidth(int cx) {
  if (cx < 0) return;
  fixedSize_.cx = cx;
  NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  fixedSize_.cy = cy;
  NeedParentUpdate();
}

void CControlUI::SetMinWidth(int cx) {
  if (cx < 0) return;
  minSize_.cx = cx;
  NeedParentUpdate();
}

void CControlUI::SetMinHeight(int cy) {
  if (cy < 0) return;
  minSize_.cy = cy;
  NeedParentUpdate();
}

void CControlUI::SetMaxWidth(int cx) {
  if (cx < 0) return;
  maxSize_.cx = cx;
  NeedParentUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
  if (cy < 0) return;
  maxSize_.cy = cy;
  NeedParentUpdate();
}

// The base estimate is the fixed size; 0 on the main axis makes LayoutStack stretch the control.
SIZE CControlUI::EstimateSize(SIZE) { return fixedSize_; }

void CControlUI::NeedUpdate() {
  if (manager_) manager_->NeedUpdate();
}

void CControlUI::NeedParentUpdate() { NeedUpdate(); }

void CControlUI::Invalidate() {
  if (manager_) manager_->Invalidate();
}

// Tests the stored rect_ without finishing layout first.
CControlUI* CControlUI::FindControlAt(POINT pt) {
  if (!IsVisible() || !mouseEnabled_ || !rect_.Contains(pt)) return nullptr;
  return this;
}

void CControlUI::SetAttribute(std::string_view name, std::string_view value) {
  SetAttribute(AttributeIdOf(name), value);
}

void CControlUI::ApplyAttributeList(std::string_view list) { ApplyAttributes(ParseAttributeList(list)); }

void CControlUI::ApplyAttributes(const AttributeList& attributes) {
  for (const auto& [name, value] : attributes) SetAttribute(name, value);
}

void CControlUI::ApplyAttributes(const ResolvedAttributeList& attributes, const AttrSet& givenAfter) {
  for (const auto& [name, value] : attributes) {
    // A plain-valued attribute that is given again later is skipped here, so the later value
    // stands. applying_ points at the value's shared text while its handler runs.
    if (givenAfter.test(static_cast<size_t>(name)) && IsPlainValue(name)) continue;
    applying_ = &value;
    ApplyAttribute(name, value.View());
  }
  applying_ = nullptr;
}

void CControlUI::ApplyAttributes(const OwnAttributeList& attributes, const SharedText& source) {
  applying_ = &source;
  for (const auto& [name, value] : attributes) ApplyAttribute(name, value);
  applying_ = nullptr;
}

ResolvedAttributeList ResolveAttributeList(const SharedText& list) {
  const std::string_view text = list.View();
  ResolvedAttributeList resolved;
  // The count of '=' signs sizes the reserve before parsing.
  resolved.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '=')));  // at least one per pair
  ForEachAttribute(text, [&](std::string_view name, std::string_view value) {
    // Names with no id are dropped.
    if (const Attr id = AttributeIdOf(name); id != Attr::Unknown)
      resolved.emplace_back(id, list.Share(value));
  });
  return resolved;
}

bool CControlUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::Pos: {
      const RECT r = ParseRectAttribute(value);
      // Example: "10,20,110,60" gives offset (10,20), width 100 and height 40. "-60,5,-10,25"
      // gives offset (-10,5) and width 50, so the control is anchored 10 in from the parent's
      // right edge. The differences are taken in 64 bits before llabs, so they cannot overflow.
      SetFixedXY({r.left >= 0 ? r.left : r.right, r.top >= 0 ? r.top : r.bottom});
      SetFixedWidth(SaturatedInt(std::llabs(int64_t{r.right} - r.left)));
      SetFixedHeight(SaturatedInt(std::llabs(int64_t{r.bottom} - r.top)));
      return true;
    }
    case Attr::Padding:
      SetPadding(ParseRectAttribute(value));
      return true;
    case Attr::BkColor:
    case Attr::BkColor1:
      SetBkColor(ParseColorAttribute(value));
      return true;
    case Attr::ForeColor:
      SetForeColor(ParseColorAttribute(value));
      return true;
    case Attr::BorderColor:
      SetBorderColor(ParseColorAttribute(value));
      return true;
    case Attr::BorderSize:
      SetBorderSize(ParseIntAttribute(value));
      return true;
    case Attr::BkImage:
    case Attr::ForeImage:
      SetImage(name, value);
      return true;
    case Attr::Width:
      SetFixedWidth(ParseIntAttribute(value));
      return true;
    case Attr::Height:
      SetFixedHeight(ParseIntAttribute(value));
      return true;
    case Attr::MinWidth:
      SetMinWidth(ParseIntAttribute(value));
      return true;
    case Attr::MinHeight:
      SetMinHeight(ParseIntAttribute(value));
      return true;
    case Attr::MaxWidth:
      SetMaxWidth(ParseIntAttribute(value));
      return true;
    case Attr::MaxHeight:
      SetMaxHeight(ParseIntAttribute(value));
      return true;
    case Attr::Name:
      SetName(value);
      return true;
    case Attr::Text:
      SetText(std::string(value));
      return true;
    case Attr::ResourceText:
      SetResourceText(ParseBoolAttribute(value));
      return true;
    case Attr::ToolTip:
      SetToolTip(std::string(value));
      return true;
    case Attr::UserData:
      SetUserData(std::string(value));
      return true;
    case Attr::Tag:
      SetTag(static_cast<std::uintptr_t>(ParseIntAttribute(value)));
      return true;
    case Attr::VirtualWnd:
      SetVirtualWnd(std::string(value));
      return true;
    case Attr::Enabled:
      SetEnabled(ParseBoolAttribute(value));
      return true;
    case Attr::Mouse:
      SetMouseEnabled(ParseBoolAttribute(value));
      return true;
    case Attr::Keyboard:
      SetKeyboardEnabled(ParseBoolAttribute(value));
      return true;
    case Attr::Visible:
      SetVisible(ParseBoolAttribute(value));
      return true;
    case Attr::Float:
      // "true", or the percentage form "a,b,c,d" (placed like a plain float here).
      SetFloat(ParseBoolAttribute(value) || value.find(',') != std::string_view::npos);
      return true;
    default:
      return false;
  }
}

// Enter and leave send a notification only when the control is enabled. Focus events stop at this
// control.
void CControlUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEvent::MouseEnter:
    case UiEvent::MouseLeave:
      if (IsEnabled())
        SendNotify(event.Type == UiEvent::MouseEnter ? notify::kMouseEnter : notify::kMouseLeave);
      return;
    case UiEvent::SetFocus:
    case UiEvent::KillFocus:
      return;
    default:
      // Input a control does not use goes to its parent (a click on a label inside a list row
      // selects the row).
      if (parent_) parent_->DoEvent(event);
  }
}

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

// Nothing is sent without a manager.
void CControlUI::SendNotify(std::string_view type, WPARAM wParam, LPARAM lParam, bool async) {
  if (manager_) manager_->SendNotify(this, type, wParam, lParam, async);
}

// Matches the class name case-insensitively against these eight names, and returns false for null.
// A subclass that reports another class name does not match.
bool IsInStaticControl(const CControlUI* control) {
  if (!control) return false;
  static constexpr std::string_view kStatic[] = {"ControlUI",   "TextUI",           "LabelUI",
                                                 "ContainerUI", "VerticalLayoutUI", "HorizontalLayoutUI",
                                                 "TabLayoutUI", "ProgressUI"};
  for (std::string_view name : kStatic)
    if (EqualsIgnoreCase(control->GetClass(), name)) return true;
  return false;
}

}  // namespace mousecfg
