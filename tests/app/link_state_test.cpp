// The main window's picture of the link: the battery and charge mark of the status poll, the poll
// beside a device write, and the device-state box.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/dui/progress.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

class LinkStateTest : public MainWindowTest {};

TEST_F(LinkStateTest, ThePollShowsTheBatteryLevelItsColourAndTheChargeMark) {
  struct Case {
    const char* what;
    bool onCable;
    std::uint8_t battery;
    int level;
    bool low;
    bool charging;
  };
  const Case cases[] = {
      {"charging, above 100", false, 0xE4, 100, false, true},
      {"25 is low", false, 0x19, 25, true, false},
      {"26 is not", false, 0x1A, 26, false, false},
      {"127 shows as 100", false, 0x7F, 100, false, false},
      {"the cable always charges", true, 0x19, 25, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowBench bench;
    bench.StartWith(c.onCable, !c.onCable);
    SetStatus(c.onCable ? bench.cable : bench.receiver, 1, c.battery);
    bench.window->SendMessage(WM_DeviceStatusPoll, 0, 0);
    auto* bar = dynamic_cast<CProgressUI*>(bench.Control("battery_progress"));
    CControlUI* colours = bench.Control("battery_progress2");
    ASSERT_TRUE(bar && colours);
    EXPECT_EQ(bar->GetValue(), c.level);
    EXPECT_EQ(bench.Control("battery_Text")->GetText(), std::to_string(c.level));
    EXPECT_EQ(bar->GetForeColor(), c.low ? colours->GetForeColor() : colours->GetBkColor());
    EXPECT_EQ(bench.Control("in_charge")->IsVisible(), c.charging);
  }
}

TEST_F(LinkStateTest, ATickWhileARunHoldsTheDeviceIsRefused) {
  StartWith(true, false);
  Page().deviceBusy = true;  // as a running write holds it
  ResetReportsSet();
  Advance(kStatusPollPeriod);
  EXPECT_EQ(ReportsSet(), 0u);
  EXPECT_TRUE(Page().deviceBusy);  // still the run's
  Page().deviceBusy = false;
  Advance(kStatusPollPeriod);
  EXPECT_GT(ReportsSet(), 0u);  // the next tick asks the mouse again
  EXPECT_FALSE(Page().deviceBusy);
}

TEST_F(LinkStateTest, APollThatFindsTheLinkChangedHandsItsHoldToOneFullRun) {
  StartWith(false, true);
  // The run needs the UI thread (this one) before it can end, so until the loop is pumped it is
  // still going on.
  window->SendMessage(WM_DeviceStatusPoll, 1, 1);  // forced, as after a change of the active device
  EXPECT_TRUE(Page().deviceBusy);                  // the run's now, not released by the poll
  EXPECT_TRUE(Page().fullWrite);
  ResetReportsSet();
  window->SendMessage(WM_DeviceStatusPoll, 1, 1);  // refused: no read, no second run
  EXPECT_EQ(ReportsSet(), 0u);
  EXPECT_TRUE(Page().deviceBusy);
  ASSERT_TRUE(PumpUntilIdle());
  Page().JoinApplyWorker();
  EXPECT_FALSE(Page().deviceBusy);
  EXPECT_GT(ReportsSet(), 0u);
  EXPECT_EQ(window->keptMessageBox.get(), nullptr);
}

TEST_F(LinkStateTest, AFailedFullCheckOnTheReceiverShowsTheUnlinkedMouseBox) {
  StartWith(false, true);
  ASSERT_EQ(BoxKind(), DeviceMessageKind::kNone);
  receiver.UnplugAfterSets(0);
  window->SendMessage(WM_DeviceStatusPoll, 0, 1);
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kWirelessUnconnected);
  EXPECT_TRUE(Control("tranWnd")->IsVisible());
  EXPECT_EQ(window->Connected, 0);
}

TEST_F(LinkStateTest, ABluetoothLinkTakesTheBoxAwayAndHidesWhatBluetoothCannotDo) {
  StartWith(false, false);
  ASSERT_EQ(BoxKind(), DeviceMessageKind::kNoDevice);
  window->Link().BleLinkActive = 1;  // as the Bluetooth connection marks its link before saying so
  window->Connected = 1;
  window->OnBleLinkUp();
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kNone);
  EXPECT_FALSE(Control("tranWnd")->IsVisible());
  EXPECT_EQ(Control("connect_state")->GetBkImage(), root.Join("/Home/bluetooth.png"));
  EXPECT_FALSE(Control("btn_Mac")->IsVisible());
  EXPECT_FALSE(Control("MouseAdv_UsbRate")->IsVisible());
  EXPECT_FALSE(Control("btn_MouseAdv_UsbRate4")->IsVisible());
  EXPECT_FALSE(Page().statusPollArmed);  // no status poll over Bluetooth
  ASSERT_TRUE(Settle());
}

}  // namespace
}  // namespace mousecfg
