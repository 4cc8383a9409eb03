/*
 * Provides the popup menu: a list, its item rows and the window that builds them from a skin file.
 * Init records the placement and the command target, creates the popup, sizes it with ResizeMenu
 * and shows it. Releasing the mouse on an item posts the item's name to the command target and
 * closes the window. Losing the focus or pressing Escape cancels it. The window deletes itself in
 * OnFinalMessage, so callers must not keep a pointer to it after it closes.
 */
#include "platform/dui/menu.h"

#include <algorithm>

#include "platform/dui/dialog_builder.h"
#include "platform/dui/paint_manager.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {
// Used when neither the skin's initial window size nor the menu's fixed width gives a width.
constexpr int kDefaultMenuWidth = 150;
}

void* CMenuUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "Menu") ? this : CListUI::GetInterface(name);
}

void* CMenuElementUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "MenuElement") ? this : CListContainerElementUI::GetInterface(name);
}

void CMenuElementUI::DoEvent(TEventUI& event) {
  if (event.Type == UiEvent::ButtonUp) {
    // A release outside the item, on a disabled item, or on one without a manager does nothing,
    // and the base class does not see it either.
    if (!IsEnabled() || !GetPos().Contains(event.ptMouse) || !GetManager()) return;
    // Only an item hosted in a CMenuWnd reports the click.
    if (auto* menu = dynamic_cast<CMenuWnd*>(GetManager()->GetPaintWindow())) menu->ItemClicked(GetName());
    return;
  }
  CListContainerElementUI::DoEvent(event);
}

CControlUI* CreateMenuControl(std::string_view tag) {
  if (EqualsIgnoreCase(tag, "Menu")) return new CMenuUI;
  if (EqualsIgnoreCase(tag, "MenuElement")) return new CMenuElementUI;
  return nullptr;
}

CControlUI* CMenuWnd::CreateControl(std::string_view className) { return CreateMenuControl(className); }

void CMenuWnd::Init(CMenuElementUI*, std::string_view skinFile, POINT point, CPaintManagerUI* mainManager,
                    const void*, UINT alignment) {
  skinFile_ = std::string(skinFile);
  point_ = point;
  alignment_ = alignment;
  CWindowWnd* target = mainManager ? mainManager->GetPaintWindow() : nullptr;
  // kNoWindow is used when there is no main manager or it has no paint window.
  commandTarget_ = target ? target->GetHWND() : kNoWindow;
  mainManager_ = mainManager;
  // ResizeMenu does nothing while menu_ is null, that is, when OnCreate has not built the menu.
  if (Create(commandTarget_, "", WS_POPUP, WS_EX_TOOLWINDOW) == kNoWindow) return;
  ResizeMenu();
  ShowWindow(true);
}

LRESULT CMenuWnd::OnCreate() {
  m_PaintManager.Init(this);
  // The items land in a list of our own; a <Menu> element inside a <Window> becomes the list.
  auto* holder = new CMenuUI;
  CDialogBuilder builder;
  builder.Create(skinFile_, this, &m_PaintManager, holder);
  // A skin error discards the list and fails creation with -1.
  if (!builder.GetLastError().empty()) {
    delete holder;
    return -1;
  }
  menu_ = holder;
  // When the skin yields a single CMenuUI inside the holder (a <Menu> within a <Window>), that
  // inner menu is taken out, the holder is deleted, and the inner menu becomes the root.
  if (holder->GetCount() == 1) {
    if (auto* inner = dynamic_cast<CMenuUI*>(holder->GetItemAt(0))) {
      holder->Remove(inner, true);
      delete holder;
      menu_ = inner;
    }
  }
  // The dialog is attached only after the root is settled.
  m_PaintManager.AttachDialog(menu_);
  m_PaintManager.AddNotifier(this);
  return 0;
}

void CMenuWnd::ResizeMenu() {
  if (!menu_) return;
  int width = m_PaintManager.GetInitSize().cx;
  if (width <= 0) width = menu_->GetFixedWidth() > 0 ? menu_->GetFixedWidth() : kDefaultMenuWidth;
  const RECT inset = menu_->GetInset();
  int height = inset.top + inset.bottom;
  int visible = 0;
  for (int i = 0; i < menu_->GetCount(); ++i) {
    CControlUI* item = menu_->GetItemAt(i);
    if (!item->IsOwnVisible()) continue;
    // The height is the inset plus each visible item's estimated height and vertical padding, plus
    // child padding between them. For example, an inset of 2+2, three 24-pixel items and a child
    // padding of 1 give 4+72+2 = 78.
    height += item->EstimateSize({width, 0}).cy + item->GetPadding().top + item->GetPadding().bottom;
    ++visible;
  }
  if (visible > 1) height += (visible - 1) * menu_->GetChildPadding();
  int x = (alignment_ & eMenuAlignment_Right) ? point_.x - width : point_.x;
  int y = (alignment_ & eMenuAlignment_Bottom) ? point_.y - height : point_.y;
  if (MessageLoop* loop = GetLoop()) {
    const RECT area = loop->GetWorkArea();
    // Clamps the menu into the work area, with std::max applied last so the left or top edge stays
    // visible. For example, in an area of 0..1920 with width 150, x = 1850 becomes 1770.
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
  }
  MoveWindow(x, y, width, height);
}

void CMenuWnd::Notify(TNotifyUI& msg) {
  WindowImplBase::Notify(msg);
  if (!mainManager_ || !msg.pSender) return;
  if (msg.sType != notify::kClick && msg.sType != notify::kSelectChanged) return;
  // Notifications from the menu items themselves stay with the menu.
  if (dynamic_cast<CMenuElementUI*>(msg.pSender)) return;
  // A notification is forwarded only when some ancestor of its sender is a menu item. A copy is
  // sent to the main manager.
  for (CControlUI* up = msg.pSender->GetParent(); up; up = up->GetParent()) {
    if (dynamic_cast<CMenuElementUI*>(up)) {
      TNotifyUI forwarded = msg;
      mainManager_->SendNotify(forwarded);
      return;
    }
  }
}

void CMenuWnd::ItemClicked(std::string_view name) {
  // wParam and lParam are 0, and the item's name travels as a std::string payload.
  mousecfg::PostMessage(commandTarget_, kMenuCommandMessage, 0, 0, std::string(name));
  Close(IDOK);
}

LRESULT CMenuWnd::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
  // handled stays false so the base window still processes these messages.
  handled = false;
  if (message == WM_KILLFOCUS || (message == WM_KEYDOWN && wParam == VK_ESCAPE)) Close(IDCANCEL);
  return 0;
}

void CMenuWnd::OnFinalMessage(WindowHandle handle) {
  WindowImplBase::OnFinalMessage(handle);
  // Nothing touches members after this line, because the object is freed here.
  delete this;
}

}  // namespace mousecfg
