#pragma once
// Notifications from controls to the window code, input events inside the control tree, and the
// callbacks the skin builder and the control-text lookup ask for.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dui/geometry.h"
#include "platform/dui/window_messages.h"

namespace mousecfg {

class CControlUI;

// Notification types the controls send.
namespace notify {
inline constexpr std::string_view kWindowInit = "windowinit";
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kSelectChanged = "selectchanged";
inline constexpr std::string_view kItemSelect = "itemselect";
inline constexpr std::string_view kItemClick = "itemclick";
inline constexpr std::string_view kItemRClick = "itemrclick";
inline constexpr std::string_view kTreeItemDbClick = "treeitemdbclick";
inline constexpr std::string_view kTabSelect = "tabselect";
inline constexpr std::string_view kSetFocus = "setfocus";
inline constexpr std::string_view kKillFocus = "killfocus";
inline constexpr std::string_view kTextChanged = "textchanged";
inline constexpr std::string_view kReturn = "return";
inline constexpr std::string_view kValueChanged = "valuechanged";
inline constexpr std::string_view kMoveValueChanged = "movevaluechanged";
inline constexpr std::string_view kMouseEnter = "mouseenter";
inline constexpr std::string_view kMouseLeave = "mouseleave";
inline constexpr std::string_view kDropDown = "dropdown";
inline constexpr std::string_view kPreDropDown = "predropdown";
inline constexpr std::string_view kColorChanged = "colorchanged";
}  // namespace notify

struct TNotifyUI {
  std::string sType;
  std::string sVirtualWnd;
  CControlUI* pSender = nullptr;  // may be null for notifications the window code makes itself
  std::int64_t dwTimestamp = 0;   // clock milliseconds
  POINT ptMouse;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::any payload;  // owned data the window code attaches, e.g. the name of a menu item clicked
};

class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

// Lets a window make the controls of its own tags (e.g. "VerticalLayoutEx") while a skin is built.
class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  virtual CControlUI* CreateControl(std::string_view className) = 0;
};

// Answers the text of a control whose skin text is a resource id; nullopt keeps the id's own text.
class IQueryControlText {
 public:
  virtual ~IQueryControlText() = default;
  virtual std::optional<std::string> QueryControlText(std::string_view id, std::string_view type) = 0;
};

enum class UiEvent {
  MouseMove,
  MouseEnter,
  MouseLeave,
  ButtonDown,
  ButtonUp,
  RButtonDown,
  RButtonUp,
  DblClick,
  KeyDown,
  KeyUp,
  Char,
  SetFocus,
  KillFocus,
  ScrollWheel,  // wParam: +1 per step away from the user (up), -1 towards
  Timer,        // wParam: the control's timer id
};

struct TEventUI {
  UiEvent Type = UiEvent::MouseMove;
  CControlUI* pSender = nullptr;
  POINT ptMouse;
  UINT chKey = 0;  // virtual key for key events, the character for Char
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

}  // namespace mousecfg
