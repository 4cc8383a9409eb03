// Which page a notification of the main window reaches, and which of the main window's own
// controls a click came from.
#include "app/main_window_controls.h"

#include <gtest/gtest.h>

#include "pages/mouse/mouse_page.h"
#include "platform/dui/control.h"

namespace mousecfg {
namespace {

// Each case builds one notification and checks which page ReceiverOf picks for it, given whether
// the macro page is shown. With the macro page shown, the profile selector, the More button and
// the items Export, Import and Reset still reach the mouse page, but "export" in lower case
// reaches the macro page, so item names compare case by case. Reset reaches the mouse page even
// with an empty sender name.
TEST(NotifyRoutingTest, EachNotificationReachesThePageItBelongsTo) {
  struct Case {
    const char* what;
    bool macroPageShown;
    const char* type;
    // When null, msg.pSender is left as TNotifyUI sets it.
    const char* sender;  // null: no sender
    const char* item;    // the menu item's name, for "MyMenuClick"
    NotifyReceiver receiver;
  };
  const Case cases[] = {
      {"a key click on the mouse page", false, "click", "btn_MouseKey_Click3", nullptr,
       NotifyReceiver::kMousePage},
      {"the profile selector over the macro page", true, "itemselect", "btn_Mouse_SelProfile", nullptr,
       NotifyReceiver::kMousePage},
      {"the More button over the macro page", true, "click", "btn_Mouse_More", nullptr,
       NotifyReceiver::kMousePage},
      {"Export over the macro page", true, "MyMenuClick", "MouseDevice", "Export",
       NotifyReceiver::kMousePage},
      {"Import over the macro page", true, "MyMenuClick", "MouseDevice", "Import",
       NotifyReceiver::kMousePage},
      {"Reset over the macro page", true, "MyMenuClick", "", "Reset", NotifyReceiver::kMousePage},
      {"an item named in another case", true, "MyMenuClick", "MouseDevice", "export",
       NotifyReceiver::kMacroPage},
      {"the macro page's group import", true, "MyMenuClick", "MouseDevice", "group_import",
       NotifyReceiver::kMacroPage},
      {"a macro page control", true, "click", "btn_Macro_Record", nullptr, NotifyReceiver::kMacroPage},
      {"a recorded key without sender", false, "WM_RecordKey", nullptr, nullptr, NotifyReceiver::kMousePage},
      {"another notification without sender", false, "WM_DeviceConfig", nullptr, nullptr,
       NotifyReceiver::kNone},
      {"a recorded key over the macro page", true, "WM_RecordKey", nullptr, nullptr,
       NotifyReceiver::kMacroPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sender lives for one pass of the loop, so msg.pSender points at it only during this
    // case's call.
    CControlUI sender;
    TNotifyUI msg;
    msg.sType = c.type;
    // Without a sender, "WM_RecordKey" goes to whichever page is shown, while another sender-less
    // type such as "WM_DeviceConfig" reaches no page.
    if (c.sender) {
      sender.SetName(c.sender);
      msg.pSender = &sender;
    }
    // The payload carries the menu item's name only in the "MyMenuClick" cases.
    if (c.item) msg.payload = std::string(c.item);
    EXPECT_EQ(ReceiverOf(c.macroPageShown, msg), c.receiver);
  }
}

// The cases fix how names are matched: "btn_set" in any case, but "ChangeSkin" and "btn_min" only
// as written. Any name that contains "btn_display", such as "my_btn_display_x", is the device
// button. The empty name is no control.
TEST(NotifyRoutingTest, TheMainWindowsControlsAreKnownByTheirNames) {
  const std::pair<const char*, MainControl> cases[] = {
      {"btn_set", MainControl::kSettings},
      {"BTN_SET", MainControl::kSettings},
      {"ChangeSkin", MainControl::kSkinToggle},
      {"changeskin", MainControl::kNone},
      {"btn_close", MainControl::kClose},
      {"btn_min", MainControl::kMinimise},
      {"BTN_MIN", MainControl::kNone},
      {"btn_display", MainControl::kDeviceButton},
      {"btn_display2", MainControl::kDeviceButton},
      {"my_btn_display_x", MainControl::kDeviceButton},
      {"btn_Mac", MainControl::kMacroPage},
      {"btn_Null", MainControl::kMousePage},
      {"modal_popwnd_btn", MainControl::kVersion},
      {"", MainControl::kNone},
  };
  for (const auto& [name, control] : cases) EXPECT_EQ(MainControlOf(name), control) << name;
}

// Device types 1 to 3 have a sender name; 0, 4 and -1 give the empty string.
TEST(NotifyRoutingTest, AMenuItemsSenderIsNamedAfterTheDeviceType) {
  const std::pair<int, const char*> cases[] = {
      {1, "MouseDevice"}, {2, "KBDevice"}, {3, "PadDevice"}, {0, ""}, {4, ""}, {-1, ""},
  };
  for (const auto& [type, name] : cases) EXPECT_EQ(MenuSenderName(type), name) << type;
}

}  // namespace
}  // namespace mousecfg
