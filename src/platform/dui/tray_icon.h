#pragma once
// The notification-area icon: whether it exists, its icon, tooltip and menu items, and the window
// that receives its events. Events (from a desktop integration, or from a test) arrive as the
// callback message with wParam = icon id and lParam = the mouse message (WM_RBUTTONUP, ...).
// A presenter shows the icon on a desktop; without one the icon is state only. Used on the UI
// thread.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dui/window_messages.h"

namespace mousecfg {

inline constexpr UINT kTrayIconMessage = WM_USER + 1;

// An item of the icon's menu: the name its click reports and the text it shows.
struct TrayMenuItem {
  std::string name;
  std::string text;
  bool operator==(const TrayMenuItem&) const = default;
};

struct TrayIconState {
  WindowHandle receiver = kNoWindow;
  UINT message = kTrayIconMessage;
  UINT iconId = 0;
  std::string toolTip;
  std::vector<TrayMenuItem> menuItems;
};

// Puts the icon on a desktop. Called on the UI thread.
class TrayPresenter {
 public:
  virtual ~TrayPresenter() = default;
  virtual void ShowIcon(const TrayIconState& icon) = 0;
  // The tooltip or the menu items changed.
  virtual void UpdateIcon(const TrayIconState& icon) = 0;
  virtual void RemoveIcon() = 0;
};

class CTrayIcon {
 public:
  // Null: state only from now on (a shown icon stays with the old presenter, which is told nothing).
  void SetPresenter(TrayPresenter* presenter) { presenter_ = presenter; }

  // An icon that exists already is removed first.
  void CreateTrayIcon(WindowHandle receiver, UINT iconId, std::string toolTip = {},
                      UINT message = kTrayIconMessage);
  void DeleteTrayIcon();
  bool IsCreated() const { return created_; }
  void SetTooltipText(std::string text);
  const std::string& GetTooltipText() const { return state_.toolTip; }
  UINT GetIconId() const { return state_.iconId; }
  // Kept across deleting and creating the icon.
  void SetMenuItems(std::vector<TrayMenuItem> items);
  const std::vector<TrayMenuItem>& GetMenuItems() const { return state_.menuItems; }
  // Posts the callback message to the receiver; false when there is no icon.
  bool InjectEvent(UINT mouseMessage) const;

 private:
  void Changed();

  bool created_ = false;
  TrayIconState state_;
  TrayPresenter* presenter_ = nullptr;
};

// The items of a skinned menu file (<MenuElement> names in order, each with the text of its first
// label, else its own text); none when the file cannot be built.
std::vector<TrayMenuItem> ReadMenuItems(std::string_view skinFile);

}  // namespace mousecfg
