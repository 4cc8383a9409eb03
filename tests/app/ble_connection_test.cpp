// The Bluetooth link as the main window runs it: connection attempts and their retries in loop
// time, the box at the limit, link resets, and what each event of the simulated peer changes.
#include <gtest/gtest.h>

#include "ble_connection_fixture.h"
#include "platform/dui/progress.h"
#include "sim/sim_mouse_buttons.h"

namespace mousecfg {
namespace {

using namespace std::chrono_literals;

// Each case sets the first record's names and checks that the library gets them joined by commas
// in one string, where an empty list gives an empty string. ConnectBle leaves bleConnectRunning at
// 1 until the pumped link-up event clears it and marks the battery as pending.
TEST_F(BleConnectionTest, AnAttemptHandsTheLibraryTheNamesOfTheFirstRecordAndTheLinkComesUp) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    const char* joined;
  };
  for (const Case& c : {Case{"two", {"MouseA BT", "MouseA LE"}, "MouseA BT,MouseA LE"},
                        Case{"one", {"MouseA BT"}, "MouseA BT"}, Case{"none", {}, ""}}) {
    SCOPED_TRACE(c.name);
    catalogue[0].DevName = c.names;
    // Undo the link-up of the previous case, so that ConnectBle does not skip the attempt because
    // the link still looks up.
    link.BleLinkActive = 0;
    host.connected = false;
    // Connections pile up over the cases, so the count is compared with the one before this case.
    const size_t before = simBle.Connections().size();
    connection.ConnectBle();
    EXPECT_EQ(connection.bleConnectRunning, 1) << "until the library reports the outcome";
    ASSERT_EQ(simBle.Connections().size(), before + 1);
    EXPECT_EQ(simBle.Connections().back().deviceNames, c.joined);
    EXPECT_EQ(simBle.Connections().back().messageNumber, WM_BleEvent);
    Pump();
    EXPECT_EQ(link.BleLinkActive, 1);
    EXPECT_EQ(connection.bleConnectRunning, 0);
    EXPECT_EQ(connection.bleBatteryPending, 1);
    EXPECT_TRUE(host.connected);
  }
}

TEST_F(BleConnectionTest, TheWindowTakesTheLinkOnceAndGivesItUpWhenItGoesDown) {
  BringLinkUp();
  // A battery report after link-up must not make the window take the link a second time.
  simBle.ReportBattery("40");
  Pump();
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "TakeBleLink"), 1);

  simBle.DropLink();
  Pump();
  EXPECT_EQ(link.BleLinkActive, 0);
  EXPECT_EQ(host.calls.back(), "DropBleLink");
  EXPECT_FALSE(host.connected);
}

TEST_F(BleConnectionTest, NothingIsTriedWhileTheLinkIsUpOrWithoutACatalogue) {
  BringLinkUp();
  connection.ConnectBle();
  EXPECT_EQ(simBle.Connections().size(), 1u);

  // With the link down again, an empty catalogue alone must stop the attempt: this second
  // connection is marked registered by hand, yet the library sees no new connection.
  link.BleLinkActive = 0;
  std::vector<DeviceRecord> none;
  BleConnection empty({host, link, page, processor_, none});
  empty.bleRegistered = 1;
  empty.ConnectBle();
  EXPECT_EQ(simBle.Connections().size(), 1u);
  EXPECT_FALSE(empty.AttemptRunning());
}

// Six planned failures: attempts at 0s, 10s, 20s, 30s and 40s fail, and the fifth failure shows
// the box and resets the count to 0 instead of scheduling a sixth attempt. Nothing more happens up
// to 60s.
TEST_F(BleConnectionTest, FailedAttemptsAreRetriedEveryTenSecondsUntilTheFifthShowsTheBox) {
  simBle.FailNextConnects(6);
  connection.ConnectBle();
  Pump();
  RunFor(60s);
  EXPECT_EQ(AttemptTimes(), (std::vector<Millis>{0s, 10s, 20s, 30s, 40s}));
  EXPECT_EQ(Boxes(), 1);
  EXPECT_EQ(connection.bleRetryCount, 0);
  EXPECT_FALSE(connection.AttemptRunning());

  // The library asks again later: a failure waits again, counted from 0.
  simBle.AskToConnectAgain();
  Pump();
  // The ask at 60s fails as the sixth planned failure, and its retry at 70s succeeds. The count
  // restarted at 0 after the box, so it now reads 1 and no second box appears.
  RunFor(20s);
  EXPECT_EQ(AttemptTimes(), (std::vector<Millis>{0s, 10s, 20s, 30s, 40s, 60s, 70s}));
  EXPECT_EQ(link.BleLinkActive, 1) << "the second attempt after the box succeeded";
  EXPECT_EQ(Boxes(), 1);
  EXPECT_EQ(connection.bleRetryCount, 1);
}

// One failure at 0s puts a retry on the loop for 10s. At 5s the marker, a library ask and a posted
// request all arrive while that retry waits.
TEST_F(BleConnectionTest, TheWindowGoesOnHandlingMessagesWhileARetryWaitsAndStartsNoOtherAttempt) {
  simBle.FailNextConnects(1);
  connection.ConnectBle();
  Pump();
  RunFor(5s);
  host.PostMessage(kMarkerMessage);
  simBle.AskToConnectAgain();
  host.PostMessage(WM_BleConnectRequest, kBleConnectAsked, 0);  // as an input thread asks
  Pump();
  // The marker is handled at 5s, not held back until the retry.
  EXPECT_EQ(host.markersHandled, (std::vector<Millis>{5s}));
  EXPECT_TRUE(connection.AttemptRunning());
  // Neither the ask nor the request may start a second connection while the retry is pending.
  EXPECT_EQ(simBle.Connections().size(), 1u);

  RunFor(5s);
  EXPECT_EQ(AttemptTimes(), (std::vector<Millis>{0s, 10s}));
  EXPECT_EQ(link.BleLinkActive, 1);
}

// Failures at 0s, 10s and 20s, then success at 30s, leave the count at 3. After the drop, a
// failure at 30s makes 4, which is still below the box, and the retry at 40s makes 5 and shows it.
// That gives six attempt events in all.
TEST_F(BleConnectionTest, FailuresAddUpAcrossLinksUntilTheBox) {
  simBle.FailNextConnects(3);
  connection.ConnectBle();
  Pump();
  RunFor(30s);
  ASSERT_EQ(link.BleLinkActive, 1);
  EXPECT_EQ(connection.bleRetryCount, 3) << "a link does not reset the count";

  simBle.DropLink();
  Pump();
  simBle.FailNextConnects(2);
  connection.ConnectBle();
  Pump();
  EXPECT_EQ(Boxes(), 0);
  RunFor(10s);
  EXPECT_EQ(Boxes(), 1);
  EXPECT_EQ(AttemptTimes().size(), 6u);
}

// The library asks again while only the link flag is cleared, and the window connects a second
// time.
TEST_F(BleConnectionTest, AfterACableTookOverTheLibraryMayConnectAgain) {
  BringLinkUp();
  link.BleLinkActive = 0;  // a cable's input report clears it, with no event of the library
  simBle.AskToConnectAgain();
  Pump();
  EXPECT_EQ(simBle.Connections().size(), 2u);
}

TEST_F(BleConnectionTest, AConnectCallThatFailsLeavesNoAttemptRunning) {
  // The connect call itself fails, so no outcome will ever arrive and nothing may be left waiting
  // for one.
  simBle.BreakNextConnectCalls(1);
  connection.ConnectBle();
  EXPECT_FALSE(connection.AttemptRunning());
  host.PostMessage(WM_BleConnectRequest, kBleConnectAsked, 0);
  Pump();
  EXPECT_EQ(link.BleLinkActive, 1) << "the next request connects";
}

TEST_F(BleConnectionTest, ALinkResetDuringAnAttemptDisconnectsOnceAndStartsAnother) {
  // Events are dropped only around the first connect, so that attempt never reports an outcome and
  // is still running when the link is reset.
  host.dropLibraryEvents = true;
  connection.ConnectBle();
  host.dropLibraryEvents = false;
  ASSERT_TRUE(connection.AttemptRunning());
  simBle.ResetLink();
  Pump();
  // The reset ends the pending attempt with exactly one disconnect, and the second connection it
  // starts then comes up.
  EXPECT_EQ(simBle.DisconnectCount(), 1);
  EXPECT_EQ(simBle.Connections().size(), 2u);
  EXPECT_EQ(link.BleLinkActive, 1);
}

TEST_F(BleConnectionTest, ALinkResetDuringAWriteLeavesTheWritesRequestAsItWas) {
  BringLinkUp();
  // A busy page and a half-set request stand for a write in progress when the reset arrives.
  page.deviceBusy = true;
  link.DeviceRequest.Kind = ReqDpiTable;
  link.DeviceRequest.SubKind = 3;
  link.DeviceRequest.LightingReadPart = kLightingModeBlockPart;
  simBle.ResetLink();
  Pump();
  page.deviceBusy = false;
  EXPECT_EQ(simBle.DisconnectCount(), 1);
  EXPECT_EQ(link.DeviceRequest.Kind, ReqDpiTable);
  EXPECT_EQ(link.DeviceRequest.SubKind, 3);
  EXPECT_EQ(link.DeviceRequest.LightingReadPart, 2);
}

TEST_F(BleConnectionTest, TheBatteryEventShowsLevelsUpTo100) {
  struct Case {
    const char* text;
    std::optional<int> shown;
    DWORD colour;  // of "battery_progress"
  };
  const DWORD background = 0xFF00FF00;  // of "battery_progress2": above the low mark
  const DWORD fore = 0xFFFF0000;        // of "battery_progress2": at or below it
  // Bluetooth reports the level in hex: "5A" and "5a" both give 90, "15" gives 21 and "14" gives
  // 20. A value of 20 or below takes the fore colour of the second bar, and above it the
  // background colour. "C8" (200) and the empty text are not shown, so the colour stays as the
  // "14" case left it.
  for (const Case& c : {Case{"5A", 90, background}, Case{"5a", 90, background}, Case{"15", 21, background},
                        Case{"14", 20, fore}, Case{"C8", std::nullopt, fore}, Case{"", std::nullopt, fore}}) {
    SCOPED_TRACE(c.text);
    host.calls.clear();
    PostEvent(kBleBattery, c.text);
    auto* bar = dynamic_cast<CProgressUI*>(host.skin.FindControl("battery_progress"));
    if (c.shown) {
      EXPECT_EQ(host.calls, (std::vector<std::string>{"ShowBattery " + std::to_string(*c.shown)}));
      EXPECT_EQ(bar->GetValue(), *c.shown);
      EXPECT_EQ(host.skin.FindControl("battery_Text")->GetText(), std::to_string(*c.shown));
    } else {
      EXPECT_TRUE(host.calls.empty()) << "the display stays as it was";
    }
    EXPECT_EQ(bar->GetForeColor(), c.colour);
  }
}

TEST_F(BleConnectionTest, TheFirstLinkStateAnswerAfterLinkUpShowsTheBattery) {
  BringLinkUp();
  host.calls.clear();
  // The middle byte is 0x80|55, and the expectation turns it into ShowCharging 1 and ShowBattery
  // 55.
  const std::string answer = AnswerText(ReqLink, {0, 0x80 | 55, 4});
  PostEvent(kBleReadAnswer + static_cast<int>(ReqLink), answer);
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"RefreshAdvancedPage", "SetDpiToastMax 67", "ShowCharging 1",
                                      "ShowBattery 55", "ShowSensorOptionsByChip"}));
  EXPECT_EQ(connection.bleBatteryPending, 0);

  host.calls.clear();
  // Here the middle byte is 30 with no high bit, so charging shows 0. ShowBattery does not follow,
  // because the first answer already cleared bleBatteryPending.
  PostEvent(kBleReadAnswer + 0x10 + static_cast<int>(ReqLink),
            AnswerText(ReqLink, {0, 30, 4}));  // 0x611: kind 1 too
  EXPECT_EQ(host.calls, (std::vector<std::string>{"RefreshAdvancedPage", "SetDpiToastMax 67",
                                                  "ShowCharging 0", "ShowSensorOptionsByChip"}));
}

TEST_F(BleConnectionTest, ReadAnswersGoByTheLowFourBitsOfTheCode) {
  // The mode block of lighting mode 1 on profile 0: speed 3, direction 1, brightness byte 2.
  page.currentProfile = 0;
  page.currentLedMode = 1;
  link.DeviceRequest.LightingReadPart = kLightingModeBlockPart;
  const LedModeSettings before = Record().ledModes[0][1];
  const std::string block = AnswerText(ReqLighting, {3, 1, 2, 0x01, 0x10, 0x20, 0x30});

  // The low four bits of 0x670 are 0, which names no read kind, so the record keeps its speed.
  PostEvent(0x670, block);  // kind 0: nothing
  EXPECT_EQ(Record().ledModes[0][1].frequencyvalue, before.frequencyvalue);

  // The low four bits of 0x609 select the lighting answer, which the mode block part stored above
  // routes into profile 0, mode 1.
  PostEvent(0x609, block);
  const LedModeSettings& led = Record().ledModes[0][1];
  EXPECT_EQ(led.frequencyvalue, 3);
  EXPECT_EQ(led.directionsel, 1);
  // The stored brightness is 4 while the raw byte was 2, so the answer is converted, not copied.
  EXPECT_EQ(led.brightnessvalue, 4);
}

TEST_F(BleConnectionTest, KeyReportsBecomeDeviceEventsOfDeviceZero) {
  // With every DPI level enabled, pressing key bit 1 as the DPI key at level 3 and then releasing
  // it must yield exactly one DPI event for device 0.
  record_.keyMaps[0][KeyButtonName(1)].functionCode = 6;  // the DPI key
  for (DpiLevel& level : record_.dpiProfiles[0].levels) level.enabled = 1;
  SimKeyReportState state;
  state.dpiLevel = 3;
  state.keys = 1 << 1;
  const std::string pressed = FormatHexBytes(SimKeyReport(state), HexLetters::kUpper);
  state.keys = 0;
  const std::string released = FormatHexBytes(SimKeyReport(state), HexLetters::kUpper);
  PostEvent(0x512, pressed);
  PostEvent(0x512, released);
  const std::vector<DeviceEvent> events = Drain();
  EXPECT_EQ(events, (std::vector<DeviceEvent>{{0, kDpiKeyEvent, 1, 3}}));
}

// Builds its own link, page and host without the simulated Bluetooth library that
// BleConnectionTest binds, so RegisterBleLibrary reports 0.
class BleWithoutLibraryTest : public testing::Test, protected KeyReportFixture {
 protected:
  BleWithoutLibraryTest() : KeyReportFixture(SampleDeviceFeatures()) {}
  // Stops the simulated UI thread in the destructor body, before any member, including the page
  // that was given it, is destroyed.
  ~BleWithoutLibraryTest() override { ui.Stop(); }

  ManualClock clock;
  SimHidBackend hid;
  DeviceLink link{hid, nullptr, clock};
  test::StoreHarness macros;
  SimUiThread ui;
  TestApplyPage page{link, macros.store, ui};
  BleHostWindow host;
  std::vector<DeviceRecord> catalogue = std::vector<DeviceRecord>(1);
  BleConnection connection{{host, link, page, processor_, catalogue}};
};

TEST_F(BleWithoutLibraryTest, SaysSoOnceAndTriesNothing) {
  ::testing::internal::CaptureStderr();
  connection.bleRegistered = connection.RegisterBleLibrary();
  connection.ConnectBle();
  connection.ConnectBle();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(connection.bleRegistered, 0);
  // Registration and two connect calls together write a single line to stderr.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_FALSE(connection.AttemptRunning());
  EXPECT_TRUE(host.calls.empty()) << "no box";
}

}  // namespace
}  // namespace mousecfg
