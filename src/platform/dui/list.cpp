/*
 * Implements list items, the selection bookkeeping shared by list owners, and the combo box. Both
 * item kinds route presses through IListItemUI::HandleItemEvent, which asks the owner to select
 * the item. ListOwner calls ListSelection::Shift and then Reindex after every insert or removal,
 * so each item's owner, index and selected flag match the container order. SelectListItem is the
 * single path that changes the selection. CComboUI is a ListOwner over a plain container: it
 * paints only its box with the selected item's text, and it opens a CComboWnd popup when a press
 * is released inside it.
 */
#include "platform/dui/list.h"

#include "platform/dui/attribute_text.h"
#include "platform/dui/button.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/popup_windows.h"
#include "platform/dui/renderer.h"
#include "platform/text/text.h"

namespace mousecfg {

bool IListItemUI::HandleItemEvent(CControlUI& self, TEventUI& event) {
  if (event.Type == UiEvent::ButtonDown || event.Type == UiEvent::DblClick) {
    if (self.IsEnabled() && self.GetManager()) {
      // Select goes through the owner, which sends "itemselect" only when the index changes.
      // "itemclick" follows in every case.
      Select();
      self.GetManager()->SendNotify(&self, notify::kItemClick);
    }
    // A press on a disabled item, or on one without a manager, is still consumed, so the base
    // control never sees it.
    return true;
  }
  if (event.Type == UiEvent::RButtonDown) {
    if (self.IsEnabled() && self.GetManager()) self.GetManager()->SendNotify(&self, notify::kItemRClick);
    return true;
  }
  return false;
}

void* CListLabelElementUI::GetInterface(std::string_view name) {
  if (EqualsIgnoreCase(name, "ListItem")) return static_cast<IListItemUI*>(this);
  if (EqualsIgnoreCase(name, "ListLabelElement")) return this;
  return CLabelUI::GetInterface(name);
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
  if (event.Type == UiEvent::MouseEnter || event.Type == UiEvent::MouseLeave) {
    // hot_ only feeds PaintBkColor's hot shade.
    hot_ = event.Type == UiEvent::MouseEnter;
    Invalidate();
  }
  if (!HandleItemEvent(*this, event)) CLabelUI::DoEvent(event);
}

bool CListLabelElementUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::SelectedBkColor:
      selectedBkColor_ = ParseColorAttribute(value);
      break;
    case Attr::HotBkColor:
      hotBkColor_ = ParseColorAttribute(value);
      break;
    default:
      return CLabelUI::ApplyAttribute(name, value);
  }
  Invalidate();
  return true;
}

void CListLabelElementUI::CopyLook(const CListLabelElementUI& other) {
  SetTextColor(other.GetTextColor());
  SetFont(other.GetFont());
  SetTextPadding(other.GetTextPadding());
  selectedBkColor_ = other.selectedBkColor_;
  hotBkColor_ = other.hotBkColor_;
}

void CListLabelElementUI::PaintBkColor(IRenderer& renderer) {
  CLabelUI::PaintBkColor(renderer);
  // The selected shade takes precedence over the hot one, and the hot shade needs the row enabled.
  // Either is drawn over the label's own background colour.
  if (IsSelected())
    renderer.FillRect(ItemRect(), selectedBkColor_);
  else if (hot_ && IsEnabled())
    renderer.FillRect(ItemRect(), hotBkColor_);
}

void* CListContainerElementUI::GetInterface(std::string_view name) {
  if (EqualsIgnoreCase(name, "ListItem")) return static_cast<IListItemUI*>(this);
  if (EqualsIgnoreCase(name, "ListContainerElement")) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
  if (!HandleItemEvent(*this, event)) CHorizontalLayoutUI::DoEvent(event);
}

bool CListContainerElementUI::ApplyAttribute(Attr name, std::string_view value) {
  if (name != Attr::SelectedBkColor) return CHorizontalLayoutUI::ApplyAttribute(name, value);
  selectedBkColor_ = ParseColorAttribute(value);
  Invalidate();
  return true;
}

void CListContainerElementUI::PaintBkColor(IRenderer& renderer) {
  CHorizontalLayoutUI::PaintBkColor(renderer);
  // A colour of 0, which is the default, means no selected shade.
  if (IsSelected() && selectedBkColor_ != 0) renderer.FillRect(ItemRect(), selectedBkColor_);
}

SIZE CListContainerElementUI::EstimateSize(SIZE) {
  SIZE size{GetFixedWidth(), GetFixedHeight()};
  if (size.cy == 0) {
    TFontInfo fallback;
    const TFontInfo* font = GetManager() ? GetManager()->GetDefaultFontInfo() : &fallback;
    // The height is widened to 64 bits before the 8 pixels are added, and SaturatedInt brings it
    // back. For example, a 16-pixel line gives 24. Without a manager a default TFontInfo is
    // measured.
    size.cy = SaturatedInt(int64_t{FontLineHeight(*font)} + 8);
  }
  return size;
}

void ListSelection::Reindex(CContainerUI& list, IListOwnerUI* owner) {
  // Children that are not list items are skipped, but they still take up indices.
  for (int i = 0; i < list.GetCount(); ++i) {
    if (auto* item = dynamic_cast<IListItemUI*>(list.GetItemAt(i))) {
      item->SetOwner(owner);
      item->SetIndex(i);
      item->SetSelectedState(i == current);
    }
  }
}

// For example, with current 3: an insert at 1 gives 4, an insert at 3 gives 4 (the item moved
// down), a removal at 3 gives -1 and a removal at 1 gives 2.
void ListSelection::Shift(int index, int delta) {
  if (current < 0) return;
  if (delta < 0 && current == index)
    current = -1;
  else if (current >= index)
    current += delta;
}

bool SelectListItem(CContainerUI& list, ListSelection& selection, int index, bool takeFocus,
                    bool triggerEvent) {
  // Choosing the current index, including -1 when nothing is selected, succeeds silently.
  if (index == selection.current) return true;
  const int old = selection.current;
  if (auto* item = dynamic_cast<IListItemUI*>(list.GetItemAt(old))) item->SetSelectedState(false);
  // The old item is cleared before the new index is checked, so an invalid index or a child that
  // is not a list item leaves nothing selected and returns false without a notification.
  selection.current = -1;
  if (index < 0) return false;
  CControlUI* control = list.GetItemAt(index);
  auto* item = dynamic_cast<IListItemUI*>(control);
  if (!item) return false;
  item->SetSelectedState(true);
  selection.current = index;
  list.Invalidate();
  if (takeFocus) control->SetFocus();
  // wParam is the new index and lParam the old one, which is -1 when nothing was selected before.
  if (triggerEvent && list.GetManager())
    list.GetManager()->SendNotify(&list, notify::kItemSelect, static_cast<WPARAM>(index), old);
  return true;
}

void* CListUI::GetInterface(std::string_view name) {
  if (EqualsIgnoreCase(name, "List")) return this;
  return CVerticalLayoutUI::GetInterface(name);
}

void* CComboUI::GetInterface(std::string_view name) {
  if (EqualsIgnoreCase(name, "Combo")) return this;
  return CContainerUI::GetInterface(name);
}

std::string CComboUI::GetText() const {
  // Without a selection, the combo shows the container's own text.
  if (CControlUI* item = GetItemAt(selection_.current)) return item->GetText();
  return CContainerUI::GetText();
}

CComboUI::~CComboUI() {
  if (popup_) {
    // An open drop list is detached and cancelled when the combo goes away.
    popup_->Forget();
    popup_->Close(IDCANCEL);
  }
}

bool CComboUI::Activate() {
  if (!CContainerUI::Activate()) return false;
  // A second activation while the list is open succeeds without opening another popup.
  if (dropped_) return true;
  dropped_ = true;
  SendNotify(notify::kDropDown);
  // dropped_ is checked again because a "dropdown" handler that calls ChooseItem clears it, and
  // then no popup is opened.
  if (dropped_ && !popup_) popup_ = CComboWnd::Open(*this);
  return true;
}

void CComboUI::DropClosed(CComboWnd* popup) {
  // A close reported by any popup other than the current one leaves the state alone.
  if (popup != popup_) return;
  popup_ = nullptr;
  dropped_ = false;
  Invalidate();
}

void CComboUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEvent::ButtonDown:
      // A press only arms the combo. It opens on a release inside its rectangle, and neither event
      // reaches the container.
      captured_ = IsEnabled();
      return;
    case UiEvent::ButtonUp:
      if (captured_ && ItemRect().Contains(event.ptMouse)) Activate();
      captured_ = false;
      return;
    case UiEvent::MouseEnter:
    case UiEvent::MouseLeave:
      // A disabled combo never turns hot.
      hot_ = event.Type == UiEvent::MouseEnter && IsEnabled();
      Invalidate();
      CContainerUI::DoEvent(event);
      return;
    default:
      CContainerUI::DoEvent(event);
  }
}

void CComboUI::ChooseItem(int index) {
  // popup_ stays set here. It is cleared only by DropClosed. SelectItem uses its defaults, so
  // "itemselect" is sent if the index changes.
  dropped_ = false;
  SelectItem(index);
}

SIZE CComboUI::EstimateSize(SIZE) {
  SIZE size{GetFixedWidth(), GetFixedHeight()};
  if (size.cy == 0) {
    TFontInfo fallback;
    const TFontInfo* font = GetManager() ? GetManager()->GetDefaultFontInfo() : &fallback;
    // The margin is 12 pixels, against 8 for a list row, so a 16-pixel line gives 28.
    size.cy = SaturatedInt(int64_t{FontLineHeight(*font)} + 12);
  }
  return size;
}

// The container's layout is skipped, so the items are never placed in the window.
void CComboUI::SetPos(RECT rc, bool needInvalidate) { CControlUI::SetPos(rc, needInvalidate); }

bool CComboUI::ApplyAttribute(Attr name, std::string_view value) {
  if (name == Attr::TextPadding || name == Attr::TextColor) {
    if (name == Attr::TextPadding)
      textPadding_ = ParseRectAttribute(value);
    else
      textColor_ = ParseColorAttribute(value);
    Invalidate();
    return true;
  }
  // State images are kept through SetImage; every other attribute goes to the list owner and the
  // container.
  if (!IsStateImageAttribute(name)) return ListOwner<CContainerUI>::ApplyAttribute(name, value);
  SetImage(name, value);
  return true;
}

// Child painting is skipped, so only the box is drawn.
void CComboUI::DoPaint(IRenderer& renderer, const RECT& dirty) { CControlUI::DoPaint(renderer, dirty); }

void CComboUI::PaintStatusImage(IRenderer& renderer) {
  Attr slot = Attr::NormalImage;
  if (!IsEnabled())
    slot = Attr::DisabledImage;
  else if (captured_ || dropped_)
    slot = Attr::PushedImage;
  else if (hot_)
    slot = Attr::HotImage;
  // A state without its own image falls back to the normal image; for example, a disabled combo
  // without "disabledimage" shows "normalimage".
  if (GetImage(slot).empty()) slot = Attr::NormalImage;
  DrawImage(renderer, GetImage(slot));
}

void CComboUI::PaintText(IRenderer& renderer) {
  const std::string text = GetText();
  if (text.empty() || !GetManager()) return;
  // The text uses the default font inside textPadding_, on one line, vertically centred, with an
  // ellipsis when it is cut.
  renderer.DrawText(Deflate(ItemRect(), textPadding_), text, *GetManager()->GetDefaultFontInfo(), textColor_,
                    DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace mousecfg
