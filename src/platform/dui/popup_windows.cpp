/*
 * Builds, places and ends the two popups. Open creates the window, which runs OnCreate to build
 * the control tree into the popup's own paint manager, then sizes the window from that content and
 * places it within the work area. The drop list copies the combo's items into rows, keeps its own
 * row selection while the keys move it, and gives the choice back to the combo through ChooseItem
 * on a click or Enter. Each popup deletes itself in OnFinalMessage, so a pointer from Open must
 * not be used once the window has closed.
 */
#include "platform/dui/popup_windows.h"

#include <algorithm>

#include "platform/dui/list.h"
#include "platform/dui/virtual_keys.h"

namespace mousecfg {

namespace {

// Tall enough for the lighting modes' 14 rows; a longer list scrolls.
constexpr int kMaxDropHeight = 480;
constexpr DWORD kPopupBackground = 0xFFFFFFFF;
constexpr DWORD kPopupBorder = 0xFF808080;
constexpr DWORD kTipBackground = 0xFFFFFFE1;

// A loop without a window host is headless, so no popup is made for it.
bool IsDrawing(const CWindowWnd* window) {
  return window && window->GetLoop() && window->GetLoop()->GetWindowHost() != nullptr;
}

}  // namespace

CComboWnd* CComboWnd::Open(CComboUI& combo) {
  CPaintManagerUI* manager = combo.GetManager();
  CWindowWnd* owner = manager ? manager->GetPaintWindow() : nullptr;
  if (!IsDrawing(owner)) return nullptr;
  auto* popup = new CComboWnd(combo);
  // If creation fails, the object is freed here and the caller gets null.
  if (popup->Create(owner->GetHWND(), "", WS_POPUP, WS_EX_TOOLWINDOW) == kNoWindow) {
    delete popup;
    return nullptr;
  }
  const RECT r = combo.GetPos();
  // The height starts at 2 for the list's 1-pixel border, top and bottom, then adds each row's
  // estimated height at the combo's width. For example, 3 rows of 24 give 74. Any total above
  // kMaxDropHeight is cut to it, and the list scrolls.
  int height = 2;
  for (int i = 0; i < popup->list_->GetCount(); ++i)
    height += popup->list_->GetItemAt(i)->EstimateSize({r.Width(), 0}).cy;
  height = std::min(height, kMaxDropHeight);
  const POINT at = owner->ClientToScreen({r.left, r.bottom});
  const RECT area = popup->GetLoop()->GetWorkArea();
  // The list opens below the combo unless its bottom would pass the work area. In that case its
  // bottom edge sits on the combo's top, in screen coordinates.
  const int y = at.y + height > area.bottom ? owner->ClientToScreen({0, r.top}).y - height : at.y;
  popup->MoveWindow(at.x, y, r.Width(), height);
  popup->ShowWindow(true);
  if (combo.GetCurSel() >= 0) popup->list_->EnsureVisible(combo.GetCurSel());
  return popup;
}

LRESULT CComboWnd::OnCreate() {
  m_PaintManager.Init(this);
  list_ = new CListUI;
  list_->EnableScrollBar(true, false);
  // The list wears the combo's background, and each row the look the skin gave its item.
  list_->SetBkColor(combo_->GetBkColor() != 0 ? combo_->GetBkColor() : kPopupBackground);
  list_->SetBorderColor(kPopupBorder);
  list_->SetBorderSize(1);
  list_->SetInset({1, 1, 1, 1});
  for (int i = 0; i < combo_->GetCount(); ++i) {
    auto* item = new CListLabelElementUI;
    // The rows carry their items' names, so that a row is found as its item is.
    item->SetName(combo_->GetItemAt(i)->GetName());
    item->SetText(combo_->GetItemAt(i)->GetText());
    item->SetTextPadding({4, 0, 4, 0});
    // Only items that are list label elements pass on their look; rows for other items keep the
    // colours and padding set above.
    if (auto* styled = dynamic_cast<CListLabelElementUI*>(combo_->GetItemAt(i))) item->CopyLook(*styled);
    list_->Add(item);
  }
  list_->SelectItem(combo_->GetCurSel(), false, false);
  // The popup's paint manager owns the list from here on, so list_ is only a borrowed pointer.
  m_PaintManager.AttachDialog(list_);
  // Registering the popup as a notifier is what brings item clicks to Notify.
  m_PaintManager.AddNotifier(this);
  return 0;
}

void CComboWnd::Notify(TNotifyUI& msg) {
  if (msg.sType != notify::kItemClick || !msg.pSender) return;
  // A row's index equals its combo item's index because the rows were added in the combo's order.
  auto* item = dynamic_cast<IListItemUI*>(msg.pSender);
  // combo_ is null after Forget; the click then only closes the list.
  if (combo_ && item) combo_->ChooseItem(item->GetIndex());
  Close(IDOK);
}

LRESULT CComboWnd::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
  handled = false;
  // Losing the focus, as with a press outside, cancels without changing the combo. handled stays
  // false, so the message still reaches the default handling.
  if (message == WM_KILLFOCUS) {
    Close(IDCANCEL);
  } else if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    Close(IDCANCEL);
    handled = true;
  } else if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    // Up and Down move only the list's own selection, one row at a time, and stop at the first and
    // last rows. The combo changes only on Enter or a click.
    const int next = list_->GetCurSel() + (wParam == VK_UP ? -1 : 1);
    if (next >= 0 && next < list_->GetCount()) {
      list_->SelectItem(next, false, false);
      list_->EnsureVisible(next);
    }
    handled = true;
  } else if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    if (combo_ && list_->GetCurSel() >= 0) combo_->ChooseItem(list_->GetCurSel());
    Close(IDOK);
    handled = true;
  }
  return 0;
}

void CComboWnd::OnFinalMessage(WindowHandle handle) {
  // The combo learns the list is gone unless Forget cleared it first. The object is deleted after
  // the base handling, and nothing may touch it afterwards.
  if (combo_) combo_->DropClosed(this);
  WindowImplBase::OnFinalMessage(handle);
  delete this;
}

CToolTipWnd* CToolTipWnd::Open(WindowHandle owner, const std::string& text, POINT screenPt) {
  auto* tip = new CToolTipWnd(text);
  if (tip->Create(owner, "", WS_POPUP, WS_EX_TOOLWINDOW) == kNoWindow) {
    delete tip;
    return nullptr;
  }
  const SIZE size = tip->m_PaintManager.GetRoot()->EstimateSize({0, 0});
  const RECT area = tip->GetLoop()->GetWorkArea();
  // The tip's left edge follows the point but is kept inside the work area. When the tip is wider
  // than the area, std::max pins it to the area's left edge.
  const int x = std::max(area.left, std::min(screenPt.x, area.right - size.cx));
  // The tip goes 20 pixels below the point, or 4 pixels above it when it would pass the bottom.
  // For example, with the point at y 900, a tip 30 high and the area's bottom at 940: 950 exceeds
  // 940, so y is 866.
  const int y = screenPt.y + 20 + size.cy > area.bottom ? screenPt.y - size.cy - 4 : screenPt.y + 20;
  tip->MoveWindow(x, y, size.cx, size.cy);
  tip->ShowWindow(true, false);
  return tip;
}

LRESULT CToolTipWnd::OnCreate() {
  m_PaintManager.Init(this);
  auto* label = new CLabelUI;
  label->SetText(text_);
  label->SetBkColor(kTipBackground);
  label->SetBorderColor(kPopupBorder);
  label->SetBorderSize(1);
  label->SetTextPadding({6, 2, 6, 2});
  // The label sizes its width from its text, which is what lets Open take the window size from
  // EstimateSize({0, 0}).
  label->SetAutoCalcWidth(true);
  m_PaintManager.AttachDialog(label);
  return 0;
}

void CToolTipWnd::OnFinalMessage(WindowHandle handle) {
  WindowImplBase::OnFinalMessage(handle);
  delete this;
}

}  // namespace mousecfg
