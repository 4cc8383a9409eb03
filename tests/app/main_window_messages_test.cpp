// The main window's messages as the device threads, the pages and the settings window send them,
// with the simulated mouse on the cable: what changes in the record and what reaches the mouse.
#include "ui/main_window_messages.h"

#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "pages/mouse/option_groups.h"
#include "platform/dui/list.h"

namespace mousecfg {
namespace {

constexpr int kRateKey = 10;  // holds the report-rate function in every profile of the sample

// The page key goes above the low byte and the value into it, so KeyParam(10, 4) is 2564. A value
// of 256 or more would spill into the key.
WPARAM KeyParam(int pageKey, int value) { return static_cast<WPARAM>(pageKey * 256 + value); }

class MainWindowMessagesTest : public MainWindowTest {
 protected:
  void StartOnCable() {
    PlugCable();
    Start();
    ASSERT_TRUE(PumpUntilIdle());
    Page().adoptDeviceProfile = 0;  // as after the first synchronisation
    SimMouseState state = cable.State();
    state.profileStamps.fill(0x5A);  // the mouse was set up elsewhere: a full synchronisation writes
    cable.SetState(state);
    // The lock is needed because the wire-trace callback counts set reports on the device threads.
    std::lock_guard lock(wireMutex);
    reportsSet = 0;  // the page's load at start read the sensor chip
  }
  // Whether the mouse holds button functions in a profile (a full write was made).
  bool HoldsKeyActions(int profile) {
    const SimMouseState state = cable.State();
    // Any action that differs from a default-constructed one counts as written.
    for (const SimKeyAction& action : state.profiles[profile].keyActions)
      if (action != SimKeyAction{}) return true;
    return false;
  }
  // The sleep time the mouse holds, in minutes.
  int MouseSleepMinutes() {
    const auto bytes = cable.State().sleepTime;
    // The sleep time is held as a little-endian count of seconds; bytes {0xDC, 0x05} make 1500 s,
    // which is 25 minutes.
    return (bytes[0] | bytes[1] << 8) / 60;
  }
};

TEST_F(MainWindowMessagesTest, AProfileKeyShowsTheProfileAndSynchronisesTheMouse) {
  StartOnCable();
  // Profile 2 is set first, so the switch to profile 0 shows in the record.
  Record().curporfile = 2;
  window->SendMessage(WM_DeviceProfileKey, KeyParam(22, 3), kCableRecord);  // 3 counts as 0
  EXPECT_EQ(Record().curporfile, 0);
  EXPECT_EQ(Page().currentProfile, 0);
  EXPECT_TRUE(Page().fullWrite);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_GT(ReportsSet(), 0u);
  EXPECT_TRUE(HoldsKeyActions(0));
}

TEST_F(MainWindowMessagesTest, ARateKeyPicksTheOptionOfTheReportedRate) {
  StartOnCable();
  struct Case {
    int value;
    int option;
  };
  // The cases run in order on one record, so the 16 case expects the option 2 left by the case
  // before it.
  for (const Case& c : {Case{4, 1}, Case{1, 3}, Case{3, 3}, Case{8, 0}, Case{2, 2}, Case{16, 2}}) {
    window->SendMessage(WM_DeviceRateKey, KeyParam(kRateKey, c.value), kCableRecord);
    EXPECT_EQ(Record().dpiProfiles[0].rateusbvalue, c.option) << c.value;
  }
  window->SendMessage(WM_DeviceRateKey, KeyParam(kRateKey - 1, 8), kCableRecord);  // no rate function
  window->SendMessage(WM_DeviceRateKey, KeyParam(kRateKey, 8), 7);                 // no such record
  // Both messages would have picked option 0 for value 8, so the option 2 that remains shows they
  // were ignored.
  EXPECT_EQ(Record().dpiProfiles[0].rateusbvalue, 2);
}

TEST_F(MainWindowMessagesTest, ADpiKeyOutsideTheEightLevelsChangesNothing) {
  StartOnCable();
  Record().dpiProfiles[0].cruseldpi = 4;
  // Values 0 and 9 fall outside the device's levels 1 to 8.
  for (const int value : {0, 9}) {
    window->SendMessage(WM_DeviceDpiKey, KeyParam(0, value), kCableRecord);
    EXPECT_EQ(Record().dpiProfiles[0].cruseldpi, 4) << value;
  }
  window->SendMessage(WM_DeviceDpiKey, KeyParam(0, 3), 5);  // no such record
  EXPECT_EQ(Record().dpiProfiles[0].cruseldpi, 4);
  window->SendMessage(WM_DeviceDpiKey, KeyParam(0, 3), kCableRecord);
  // The device counts levels from 1 and the record counts them from 0, so value 3 selects index 2.
  EXPECT_EQ(Record().dpiProfiles[0].cruseldpi, 2);
  EXPECT_EQ(ReportsSet(), 0u) << "a DPI key writes nothing";
}

TEST_F(MainWindowMessagesTest, ALightingKeyPicksTheModeOfTheDevicesNumber) {
  StartOnCable();
  window->SendMessage(WM_DeviceLedKey, KeyParam(15, 5), kCableRecord);  // the device's mode 5 is mode 4
  EXPECT_EQ(Record().ledModes[0][0].curselmode, 4);
  EXPECT_EQ(Page().currentLedMode, 4);
  window->SendMessage(WM_DeviceLedKey, KeyParam(15, 99), kCableRecord);  // an unknown number: mode 0
  EXPECT_EQ(Record().ledModes[0][0].curselmode, 0);
}

TEST_F(MainWindowMessagesTest, TheDevicesOwnChoicesShowOnTheMousePageWithoutAWrite) {
  StartOnCable();
  CPaintManagerUI& manager = window->GetPaintManager();
  window->SendMessage(WM_DeviceRateKey, KeyParam(kRateKey, 4), kCableRecord);
  EXPECT_EQ(GetSelectedOptionIndex(manager, "MouseUsbRate"), 1);
  window->SendMessage(WM_DeviceDpiKey, KeyParam(0, 3), kCableRecord);
  EXPECT_EQ(GetSelectedOptionIndex(manager, "MouseDPIOption"), 2);
  // A reported 2000 is stored as gear 20 in the level the DPI key selected just before, index 2,
  // so a gear is a hundredth of the DPI.
  window->Devices().Reports().ReportedDpi = 2000;
  window->SendMessage(WM_DeviceDpiChanged, 0, kCableRecord);
  EXPECT_EQ(Record().dpiProfiles[0].levels[2].gear, 20);
  EXPECT_EQ(Control("chk_MouseAdv_SelDPI2")->GetText(), "2000");
  EXPECT_EQ(Control("MouseAdv_Edit2")->GetText(), "2000");
  window->SendMessage(WM_DeviceLedKey, KeyParam(15, 5), kCableRecord);  // the device's mode 5 is mode 4
  EXPECT_EQ(dynamic_cast<CComboUI*>(Control("btn_MouseLed_LedMode"))->GetCurSel(), 4);
  // Pumping and waiting for idle lets any write these messages might have queued run before the
  // count is checked.
  loop.PumpPending();
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(ReportsSet(), 0u);
}

TEST_F(MainWindowMessagesTest, ADeviceWriteStartsItsRunOnlyWhenIdleAndConnected) {
  StartOnCable();
  Page().deviceBusy = true;
  // While busy, the request is not kept: pendingKind stays 0, and no report goes out after busy
  // clears.
  window->SendMessage(WM_DeviceWrite, 0x82, 1);
  EXPECT_EQ(Page().pendingKind, 0);
  Page().deviceBusy = false;
  loop.PumpPending();
  EXPECT_EQ(ReportsSet(), 0u);

  Record().curporfile = 1;  // the page shows the profile it asks to write
  // With wParam 0x82 and lParam 1, the test expects pendingKind 2 and a full write of profile 1.
  window->SendMessage(WM_DeviceWrite, 0x82, 1);
  EXPECT_EQ(Page().pendingKind, 2);
  EXPECT_EQ(Page().currentProfile, 1);
  EXPECT_TRUE(Page().fullWrite);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(cable.State().currentProfile, 1);
  EXPECT_TRUE(HoldsKeyActions(1));
}

TEST_F(MainWindowMessagesTest, WithoutADeviceAWriteIsDropped) {
  // No mouse was plugged, so the window has no device.
  Start();
  window->SendMessage(WM_DeviceWrite, 2, 0);
  EXPECT_FALSE(Page().deviceBusy);
  EXPECT_EQ(Page().pendingKind, 0);
}

TEST_F(MainWindowMessagesTest, TheSleepTimeOfTheSettingsFileReachesTheMouse) {
  StartOnCable();
  WriteSet("SleepTime", "25");
  Page().deviceBusy = true;
  // The value comes from the SleepTime key of the settings file; the 99 is never used.
  window->SendMessage(WM_SetSleepTime, 99, 0);
  EXPECT_NE(Record().SleepTime, 25) << "refused while a device operation runs";
  Page().deviceBusy = false;

  window->SendMessage(WM_SetSleepTime, 99, 0);  // its own parameters are not read
  EXPECT_EQ(Record().SleepTime, 25);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(MouseSleepMinutes(), 25);
  // The flag is cleared once the write has reached the mouse.
  EXPECT_FALSE(Page().sleepTimeChanged);
}

TEST_F(MainWindowMessagesTest, TheSettingsMessagesTakeEveryOptionOfTheSettingsFile) {
  StartOnCable();
  WriteSet("LODHeight", "1");
  WriteSet("RippleCtrlEn", "1");
  WriteSet("MoveWakeEn", "0");
  // A pending profile switch makes the window refuse the settings message.
  Page().profileSwitchPending = 1;
  window->SendMessage(WM_SetMoveWake);
  EXPECT_EQ(Record().LODHeight, 0) << "refused while a profile switch runs";
  Page().profileSwitchPending = 0;
  window->SendMessage(WM_SetMoveWake);
  EXPECT_EQ(Record().LODHeight, 1);
  EXPECT_EQ(Record().RippleCtrlEn, 1);
  EXPECT_EQ(Record().MoveWakeEn, 0);
  EXPECT_EQ(Page().pendingKind, ReqMiscOption);
  // The write is left to end, so the test finishes with the page idle.
  ASSERT_TRUE(PumpUntilIdle());
}

// The method reads the level's gear in the record's current profile. Profile 3 falls back to
// profile 0, giving 17, and level index 8 gives 0.
TEST_F(MainWindowMessagesTest, CurrentProfileDpiCountsAProfileOutsideTheThreeAsTheFirst) {
  StartOnCable();
  Record().dpiProfiles[0].levels[2].gear = 17;
  Record().dpiProfiles[1].levels[2].gear = 23;
  Record().curporfile = 1;
  EXPECT_EQ(window->CurrentProfileDpi(2), 23);
  Record().curporfile = 3;
  EXPECT_EQ(window->CurrentProfileDpi(2), 17);
  EXPECT_EQ(window->CurrentProfileDpi(8), 0);
}

TEST_F(MainWindowMessagesTest, TheApplyIndicatorShowsTheBarOrTheRing) {
  Start();
  struct Case {
    WPARAM show;
    LPARAM withMacro;
    bool bar;
    bool ring;
  };
  // Show with withMacro 0 gives the bar; withMacro 1 gives the ring and its text; show 0 hides all
  // of them.
  for (const Case& c : {Case{1, 0, true, false}, Case{1, 1, false, true}, Case{0, 0, false, false}}) {
    window->SendMessage(WM_ApplyProgress, c.show, c.withMacro);
    EXPECT_EQ(Control("gif_vertical")->IsVisible(), c.show != 0);
    EXPECT_EQ(Control("apply_progress")->IsVisible(), c.bar);
    EXPECT_EQ(Control("ring")->IsVisible(), c.ring);
    EXPECT_EQ(Control("text_apply")->IsVisible(), c.ring);
  }
  // Showing the plain overlay must hide the settings overlay.
  Control("tranWnd_setting")->SetVisible(true);
  window->SendMessage(WM_ShowOverlay, 1);
  EXPECT_TRUE(Control("tranWnd")->IsVisible());
  EXPECT_FALSE(Control("tranWnd_setting")->IsVisible());
  window->SendMessage(WM_ShowOverlay, 0);
  EXPECT_FALSE(Control("tranWnd")->IsVisible());
}

TEST_F(MainWindowMessagesTest, AClosedSettingsWindowGoesAwayWithItsOverlay) {
  Start();
  class SettingWindow : public CWindowWnd {
   public:
    std::string GetWindowClassName() const override { return "Setting"; }
  } setting;
  // The popup is owned by the main window, the way the settings window is.
  ASSERT_NE(setting.Create(window->GetHWND(), "setting", WS_POPUP | WS_VISIBLE, 0), kNoWindow);
  Control("tranWnd_setting")->SetVisible(true);
  window->SendMessage(WM_SettingClosed);
  EXPECT_FALSE(setting.IsWindow());
  EXPECT_FALSE(Control("tranWnd_setting")->IsVisible());
  // Windows owned by the main window are skipped, so this shows the main window itself is now in
  // front.
  EXPECT_EQ(FrontWindowBesidesOwnedBy(*window), window->GetHWND());
}

TEST_F(MainWindowMessagesTest, SavedBindingsSaveTheMacroDocument) {
  Start();
  const fs::path document = Program() / "res/MacroVanta/MacroData/macroConfig.json";
  // The file holds only "{}", so finding MacroGrpInfo proves it was written from the document held
  // in memory.
  ASSERT_TRUE(AtomicWriteFile(document, "{}"));
  window->SendMessage(WM_MacroBindingsChanged, 1, 0);
  const auto saved = ReadWholeFile(document);
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("MacroGrpInfo"), std::string::npos) << "the document loaded at start was saved";
}

}  // namespace
}  // namespace mousecfg
