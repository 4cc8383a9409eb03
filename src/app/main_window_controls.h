#pragma once
// Which page a notification of the main window goes to, and which of the main window's own
// controls a click came from. Both are pure rules the main window applies on the UI thread.
#include <string>
#include <string_view>

#include "platform/dui/notify.h"

namespace mousecfg {

enum class NotifyReceiver { kNone, kMousePage, kMacroPage };

// The macro page shown: the More menu's "Import", "Export" and "Reset" items and the mouse page's
// profile selector and More button still reach the mouse page, everything else the macro page.
// The mouse page shown: every notification with a sender, and the sender-less "WM_RecordKey" of
// the key-function chooser's keyboard hook; other sender-less ones reach no page.
NotifyReceiver ReceiverOf(bool macroPageShown, const TNotifyUI& msg);

// The main window's own click rows, tested in this order.
enum class MainControl {
  kNone,
  kSettings,      // "btn_set", in any case
  kSkinToggle,    // "ChangeSkin"
  kClose,         // "btn_close"
  kMinimise,      // "btn_min"
  kDeviceButton,  // any name containing "btn_display"
  kMacroPage,     // "btn_Mac"
  kMousePage,     // "btn_Null"
  kVersion,       // "modal_popwnd_btn"
};
MainControl MainControlOf(std::string_view senderName);

// The sender of a menu item's "MyMenuClick" by the active record's device type: "MouseDevice",
// "KBDevice", "PadDevice", else the empty name.
std::string MenuSenderName(int devType);

}  // namespace mousecfg
