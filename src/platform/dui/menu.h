#pragma once
// Popup menus from a skin file (<Menu> with <MenuElement name=... text=...> items, at the root or
// inside a <Window>). A click on an item posts kMenuCommandMessage to the window of the paint
// manager given to Init, with the item's name as the message payload (std::string), and closes
// the menu; so do Escape and the menu losing the focus (a press outside it moves the focus). The menu window
// deletes itself when it closes. The "click" and "selectchanged" notifications of controls inside
// an item (an option row, say) go to the notifiers of that paint manager as they are; the menu's
// other notifications stay with the menu.
#include <string>
#include <string_view>

#include "platform/dui/list.h"
#include "platform/dui/window_impl_base.h"

namespace mousecfg {

inline constexpr UINT kMenuCommandMessage = WM_USER + 3;

enum MenuAlignment : UINT {
  eMenuAlignment_Left = 1 << 1,
  eMenuAlignment_Top = 1 << 2,
  eMenuAlignment_Right = 1 << 3,
  eMenuAlignment_Bottom = 1 << 4,
};

class CMenuUI : public CListUI {
 public:
  std::string_view GetClass() const override { return "MenuUI"; }
  void* GetInterface(std::string_view name) override;
};

class CMenuElementUI : public CListContainerElementUI {
 public:
  std::string_view GetClass() const override { return "MenuElementUI"; }
  void* GetInterface(std::string_view name) override;
  void DoEvent(TEventUI& event) override;
};

// The menu's own tags ("Menu", "MenuElement"), or null.
CControlUI* CreateMenuControl(std::string_view tag);

class CMenuWnd : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "MenuWnd"; }

  // Builds the menu from skinFile and shows it at point (screen coordinates): the point is its
  // top-left corner with left and top alignment, its top-right or bottom-left corner with right
  // or bottom alignment. owner is a parent menu item (submenus are not offered; pass null).
  void Init(CMenuElementUI* owner, std::string_view skinFile, POINT point, CPaintManagerUI* mainManager,
            const void* checkInfo = nullptr, UINT alignment = eMenuAlignment_Left | eMenuAlignment_Top);
  CMenuUI* GetMenuUI() const { return menu_; }
  // The point the menu is placed at (screen coordinates); a caller may move it and call ResizeMenu,
  // e.g. to open the menu above a button once its height is known.
  POINT GetBasePoint() const { return point_; }
  void SetBasePoint(POINT point) { point_ = point; }
  // Sizes the window to its visible items and places it at the point, inside the work area.
  void ResizeMenu();

  // Called by an item.
  void ItemClicked(std::string_view name);

  CControlUI* CreateControl(std::string_view className) override;
  void Notify(TNotifyUI& msg) override;

 protected:
  std::string GetSkinFile() const override { return skinFile_; }
  LRESULT OnCreate() override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnFinalMessage(WindowHandle handle) override;

 private:
  std::string skinFile_;
  POINT point_;
  UINT alignment_ = eMenuAlignment_Left | eMenuAlignment_Top;
  WindowHandle commandTarget_ = kNoWindow;
  CPaintManagerUI* mainManager_ = nullptr;
  CMenuUI* menu_ = nullptr;
};

}  // namespace mousecfg
