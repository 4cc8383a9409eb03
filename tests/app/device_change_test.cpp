// Mice plugged in and pulled out while the program runs: which device becomes the active one, one
// second later, and what the window shows for it.
#include <gtest/gtest.h>

#include "device/catalogue/find_dev.h"
#include "main_window_fixture.h"
#include "platform/dui/ui_driver.h"
#include "sim/sim_mouse_buttons.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

class DeviceChangeTest : public MainWindowTest {};

TEST_F(DeviceChangeTest, OneSecondAfterAChangeTheActiveDeviceIsChosenAgain) {
  enum class Action { kPlugCable, kUnplugCable, kUnplugReceiver };
  struct Case {
    const char* what;
    bool cable;
    bool receiver;
    bool bluetooth;
    Action action;
    int mode;
    int slot;
    DeviceMessageKind box;
    bool fullSync;  // the change forced a full synchronisation of the new device
    // How many Bluetooth connect requests the change added.
    int bleRequests;
  };
  // For example, when the only cable leaves, the mode stays cable and the slot 0, the no-device
  // box shows and one Bluetooth request is made, with no full synchronisation.
  const Case cases[] = {
      {"the cable joins the receiver", false, true, false, Action::kPlugCable, kCableConnection, 0,
       DeviceMessageKind::kNone, true, 0},
      {"the cable leaves the receiver", true, true, false, Action::kUnplugCable, kDongleConnection, 1,
       DeviceMessageKind::kNone, true, 0},
      {"the only cable leaves", true, false, false, Action::kUnplugCable, kCableConnection, 0,
       DeviceMessageKind::kNoDevice, false, 1},
      {"the receiver leaves while Bluetooth is up", false, true, true, Action::kUnplugReceiver,
       kDongleConnection, 1, DeviceMessageKind::kNone, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowBench bench;
    bench.StartWith(c.cable, c.receiver);
    COrvMainWnd& window = *bench.window;
    // With Bluetooth marked up, losing the receiver must not ask for another Bluetooth connection.
    if (c.bluetooth) window.Link().BleLinkActive = 1;
    const int modeBefore = window.ConnectionMode;
    const int requestsBefore = window.BleConnectRequests();
    if (c.action == Action::kPlugCable) bench.PlugCable();
    if (c.action == Action::kUnplugCable) bench.UnplugCable();
    if (c.action == Action::kUnplugReceiver) bench.UnplugReceiver();
    bench.loop.PumpPending();
    // Up to one millisecond before the settle time, the change has had no effect.
    bench.Advance(kDeviceChangeSettleTime - Millis(1));
    EXPECT_EQ(window.ConnectionMode, modeBefore);  // nothing yet
    // Clearing the count just before the choice means that only reports sent for the new device
    // are counted.
    bench.ResetReportsSet();
    bench.Advance(Millis(1));
    EXPECT_EQ(window.ConnectionMode, c.mode);
    EXPECT_EQ(window.DeviceSlot, c.slot);
    EXPECT_EQ(bench.BoxKind(), c.box);
    EXPECT_EQ(window.BleConnectRequests() - requestsBefore, c.bleRequests);
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(bench.ReportsSet() > 0, c.fullSync);
  }
}

TEST_F(DeviceChangeTest, WithoutADeviceTheBoxCoversThePageAndNothingIsAskedOfTheMouse) {
  StartWith(true, false);
  // The cable's write handle is open at the start, so the closed handles afterwards come from the
  // removal.
  ASSERT_TRUE(IsOpenHidHandle(window->Link().HidWriteHandle));
  UnplugCable();
  loop.PumpPending();
  Advance(kDeviceChangeSettleTime);
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kNoDevice);
  EXPECT_TRUE(Control("tranWnd")->IsVisible());
  EXPECT_FALSE(IsOpenHidHandle(window->Link().HidWriteHandle));
  EXPECT_FALSE(IsOpenHidHandle(window->Link().HidReadHandle));
  EXPECT_FALSE(Page().statusPollArmed);
  // The no-device box is joined by one Bluetooth connect request.
  EXPECT_EQ(window->BleConnectRequests(), 1);
  ResetReportsSet();
  // A full poll period passes without a report, because the poll was disarmed.
  Advance(kStatusPollPeriod);  // no poll runs
  EXPECT_EQ(ReportsSet(), 0u);
}

TEST_F(DeviceChangeTest, TheReceiverLosingItsMouseShowsTheBoxUntilTheLinkIsBack) {
  StartWith(false, true);
  SimMouseButtons buttons(receiver);
  SetStatus(receiver, 0, 100);
  // The receiver reports its mouse as unlinked, which must show the wireless box and clear
  // Connected.
  buttons.Change({.link = 0});
  ASSERT_TRUE(PumpUntil([&] { return BoxKind() == DeviceMessageKind::kWirelessUnconnected; }));
  EXPECT_EQ(window->Connected, 0);
  SetStatus(receiver, 1, 100);
  ResetReportsSet();
  buttons.Change({.link = 1});
  ASSERT_TRUE(PumpUntil([&] { return BoxKind() == DeviceMessageKind::kNone; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(window->Connected, 1);
  EXPECT_FALSE(Control("tranWnd")->IsVisible());
  EXPECT_GT(ReportsSet(), 0u);  // the mouse was synchronised again
}

// Removal at 0 ms and arrival at 500 ms are each handled one settle time after they came.
// Meanwhile a click at 500 ms is handled at once and the cable still counts as connected.
TEST_F(DeviceChangeTest, NoticesWithinTheSecondWaitTheirTurnWhileTheWindowGoesOn) {
  StartWith(true, false);
  UnplugCable();
  loop.PumpPending();
  Advance(Millis(500));
  PlugCable();
  loop.PumpPending();
  UiDriver ui{loop};
  ASSERT_TRUE(ui.Click(*window, "btn_Mac"));  // handled meanwhile
  EXPECT_EQ(window->lastPageButton, "btn_Mac");
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kNone);
  EXPECT_EQ(window->Connected, 1);
  // The removal falls due first and shows the no-device box, although the cable is already back.
  Advance(Millis(500));  // the removal: no device
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kNoDevice);
  EXPECT_EQ(window->Connected, 0);
  // The arrival comes due in turn and brings back the cable mode.
  Advance(kDeviceChangeSettleTime);  // then the arrival
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kNone);
  EXPECT_EQ(window->Connected, 1);
  EXPECT_EQ(window->ConnectionMode, kCableConnection);
  ASSERT_TRUE(Settle());
}

TEST_F(DeviceChangeTest, WithoutACatalogueTheWindowWorksAndSaysThereIsNoDevice) {
  // With the catalogue archive removed, the catalogue has fewer than two records.
  fs::remove(Program() / kCatalogueArchive);
  PlugCable();
  Start();
  ASSERT_TRUE(window->Devices().Catalogue().Records.size() < 2);
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kNoDevice);
  UiDriver ui{loop};
  EXPECT_TRUE(ui.Click(*window, "btn_display"));
  // An Export from the tray menu must open no file dialog, because the device folder stays the
  // no-device one.
  loop.Post(window->GetHWND(), WM_TrayMenuCommand, 0, 0, std::string("Export"));
  loop.PumpPending();
  EXPECT_EQ(window->currentDeviceFolder, kNoDeviceFolder);
  EXPECT_TRUE(dialogs.requests.empty());
}

}  // namespace
}  // namespace mousecfg
