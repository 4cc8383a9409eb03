/*
 * Stacks children along one axis (vertical or horizontal) and shows a tab layout's pages one at a
 * time. Both stacking layouts let the base control record the new rectangle and then pass the
 * client rectangle to the container's LayoutScrolled; only the flag differs between them. The tab
 * layout keeps curSel_ on the single visible page as pages are inserted, removed or selected.
 * wantedSel_ holds an index asked for by "selectedid" before that page exists. SetPos places
 * floating pages and the selected page, and hidden pages are not moved.
 */
#include "platform/dui/layouts.h"

#include "platform/dui/attribute_text.h"
#include "platform/dui/paint_manager.h"
#include "platform/text/text.h"

namespace mousecfg {

void* CVerticalLayoutUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "VerticalLayout") ? this : CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  // The true flag here and false in CHorizontalLayoutUI::SetPos are the only difference between
  // the two layouts' placement.
  LayoutScrolled(ClientRect(), true);
}

void* CHorizontalLayoutUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "HorizontalLayout") ? this : CContainerUI::GetInterface(name);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  LayoutScrolled(ClientRect(), false);
}

void* CTabLayoutUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "TabLayout") ? this : CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
  if (!CContainerUI::AddAt(control, index)) return false;
  // An insert at or before the selected page pushes it down one slot: curSel_ 2 and an insert at 1
  // give 3, still the same page.
  if (curSel_ >= index) ++curSel_;
  // A pending selectedid wins, and only the page landing at that index is chosen. Without one, an
  // own-visible page added while nothing is selected becomes the selection.
  const bool chosen = wantedSel_ >= 0 ? index == wantedSel_ : (curSel_ == -1 && control->IsOwnVisible());
  if (chosen) {
    // curSel_ was already shifted above, so this hides the page that was shown before, keeping
    // only one page visible.
    if (curSel_ >= 0 && curSel_ != index) ChildAt(curSel_)->SetVisible(false);
    curSel_ = index;
    wantedSel_ = -1;
    control->SetVisible(true);
  } else {
    // Pages that are not chosen are hidden even when the markup made them visible.
    control->SetVisible(false);
  }
  return true;
}

bool CTabLayoutUI::RemoveAt(int index, bool doNotDestroy) {
  if (!CContainerUI::RemoveAt(index, doNotDestroy)) return false;
  if (curSel_ == index) {
    // Removing the selected page falls back to the first remaining page, or to -1 when the tab is
    // left empty.
    curSel_ = GetCount() > 0 ? 0 : -1;
    if (curSel_ == 0) ChildAt(0)->SetVisible(true);
  } else if (curSel_ > index) {
    --curSel_;
  }
  return true;
}

void CTabLayoutUI::RemoveAll() {
  CContainerUI::RemoveAll();
  curSel_ = -1;
}

bool CTabLayoutUI::SelectItem(int index, bool triggerEvent) {
  if (index < 0 || index >= GetCount()) return false;
  // Choosing the current page again succeeds without a notification.
  if (index == curSel_) return true;
  const int old = curSel_;
  curSel_ = index;
  for (int i = 0; i < GetCount(); ++i) ChildAt(i)->SetVisible(i == index);
  NeedUpdate();
  // lParam carries the previous index, -1 when nothing was selected.
  if (triggerEvent) SendNotify(notify::kTabSelect, static_cast<WPARAM>(index), old);
  return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* page, bool triggerEvent) {
  return SelectItem(GetItemIndex(page), triggerEvent);
}

void CTabLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  const RECT client = ClientRect();
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* page = ChildAt(i);
    if (!page->IsOwnVisible()) continue;
    if (page->IsFloat()) {
      PlaceFloat(page);
      continue;
    }
    if (i != curSel_) continue;
    // Only the selected page is placed, at the client's top-left, with the client size clamped by
    // the page's own limits.
    page->SetPos(TopLeftPart(client, ClampWidth(*page, client.Width()), ClampHeight(*page, client.Height())),
                 false);
  }
}

bool CTabLayoutUI::ApplyAttribute(Attr name, std::string_view value) {
  if (name != Attr::SelectedId) return CContainerUI::ApplyAttribute(name, value);
  const int index = ParseIntAttribute(value);
  // An index not added yet is kept for AddAt. A negative index reaches SelectItem and is rejected
  // there.
  if (index < GetCount())
    SelectItem(index, false);
  else
    wantedSel_ = index;
  return true;
}

}  // namespace mousecfg
