// The settings window on its own: what it loads, what each change writes to res/Set.ini and tells
// its owner, the power times, start at logon, the sensor rows by chip, the charge count, links,
// the language list and every way it closes.
#include "ui/setting/setting_wnd.h"

#include <gtest/gtest.h>

#include "platform/dui/list.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/progress.h"
#include "platform/dui/resource_manager.h"
#include "platform/fs/fs.h"
#include "ui/setting_fixture.h"

namespace mousecfg {
namespace {

// Each stored value is pushed outside what its control can show: SleepTime 75 lies above the sleep
// slider's top, PDTime 2 below the second slider's start, and LODHeight 1 picks the second
// lift-off option, so 0 would pick the first.
TEST_F(SettingTest, TheWindowShowsTheStoredSettingsInItsOwnTextsOverItsOwner) {
  WriteSet("SleepTime", "75");
  WriteSet("PDTime", "2");
  WriteSet("SavePowerSelect", "1");
  WriteSet("LODHeight", "1");
  // A closeOption of 1 must select Exit rather than Minimize, and a remind of 0 must leave
  // RemindAgain clear.
  closeOption = 1;
  remind = 0;
  redPointFlag = true;
  texts = {{"Settings", "Einstellungen"}};
  Open([&](Setting& window) {
    EXPECT_EQ(window.GetWindowClassName(), "setting");
    EXPECT_EQ(window.GetOwner(), owner.GetHWND());
    EXPECT_EQ(window.ownerWindow, owner.GetHWND());
    EXPECT_EQ(Text(window, "caption"), "Einstellungen");
    EXPECT_EQ(Text(window, "Edit_Sleep_Time"), "60");  // the slider's maximum
    EXPECT_EQ(Text(window, "Value_Sleep_Time"), "60");
    EXPECT_EQ(Text(window, "Edit_PD_Time"), "5");  // the second slider starts at 5
    EXPECT_EQ(dynamic_cast<CSliderUI*>(window.GetPaintManager().FindControl("Slider_PD_Time"))->GetValue(),
              5);
    EXPECT_TRUE(Selected(window, "intell_save_power"));
    EXPECT_TRUE(Selected(window, "opt_dpipopck"));
    EXPECT_FALSE(Selected(window, "opt_automaticallyOpen"));
    // Start hidden cannot be set while start at logon is off, so its box is greyed out.
    EXPECT_FALSE(window.GetPaintManager().FindControl("opt_automaticallyHide")->IsEnabled());
    EXPECT_TRUE(Selected(window, "LODHeight2"));
    EXPECT_TRUE(Selected(window, "Exit"));
    EXPECT_FALSE(Selected(window, "Minimize"));
    EXPECT_FALSE(Selected(window, "RemindAgain"));
    EXPECT_TRUE(Visible(window, "setting_red_point"));
    // Loading is over by the time the callback runs, so the message counts after the window closes
    // show only what loading itself sent.
    EXPECT_FALSE(window.initialising);
  });
  // Loading wrote nothing and told the owner only the language.
  EXPECT_EQ(ReadSet("SleepTime"), 75);
  // The shown 60 and 5 differ from the stored 75 and 2, yet neither is written back nor sent to
  // the owner.
  EXPECT_EQ(MessagesOf(WM_SetSleepTime).size(), 0u);
  EXPECT_EQ(MessagesOf(WM_SetLiftOff).size(), 0u);
}

// One typed time, with the edit it goes into and the value expected after the window keeps it in
// range.
struct TimeEditCase {
  const char* edit;
  const char* typed;
  // Enter and the loss of focus both have to commit the text.
  bool pressEnter;  // else the focus moves on
  // Whether deviceBusy is set while typing; the value must be stored and sent either way.
  bool busy;
  const char* key;
  UINT message;
  // The kept value, which must appear in the edit, in Set.ini and as the message's wParam.
  int stored;
};

// Worked ranges: a sleep time of 0 becomes 1 and 75 becomes 60; a PD time of 0 becomes 5 and 75
// becomes 45; 20 is already inside and stays.
TEST_F(SettingTest, ATypedTimeIsKeptInItsRangeStoredAndSentBusyOrNot) {
  const TimeEditCase cases[] = {
      {"Edit_Sleep_Time", "0", true, false, "SleepTime", WM_SetSleepTime, 1},
      {"Edit_Sleep_Time", "75", false, true, "SleepTime", WM_SetSleepTime, 60},
      {"Edit_Sleep_Time", "20", false, false, "SleepTime", WM_SetSleepTime, 20},
      {"Edit_PD_Time", "0", false, true, "PDTime", WM_SetPdTime, 5},
      {"Edit_PD_Time", "75", true, false, "PDTime", WM_SetPdTime, 45},
  };
  for (const TimeEditCase& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
    // Each case checks the first message of its own kind, so earlier cases' messages are dropped.
    messages.clear();
    deviceBusy = c.busy;
    Open([&](Setting& window) {
      ASSERT_TRUE(ui.TypeText(window, c.edit, c.typed));
      if (c.pressEnter)
        ui.PressEnter();
      else
        ASSERT_TRUE(ui.Click(window, "opt_more"));
      // The edit is rewritten with the kept value, so a typed 75 reads 60 afterwards.
      EXPECT_EQ(Text(window, c.edit), std::to_string(c.stored));
    });
    EXPECT_EQ(ReadSet(c.key), c.stored);
    ASSERT_FALSE(MessagesOf(c.message).empty());
    // The kept number travels in wParam, and lParam stays 0.
    EXPECT_EQ(MessagesOf(c.message).front(), (OwnerMessage{c.message, static_cast<WPARAM>(c.stored), 0}));
  }
  deviceBusy = false;
}

// Unlike a typed time, the released slider's value is held back from the owner while
// profileSwitchPending is set, though it is still stored.
TEST_F(SettingTest, ADraggedSliderIsStoredOnEveryMoveAndSentOnceOnReleaseWhenTheMouseIsIdle) {
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy);
    messages.clear();
    // Only profileSwitchPending is varied here; deviceBusy keeps the fixture's value.
    profileSwitchPending = busy;
    Open([&](Setting& window) {
      auto* slider = dynamic_cast<CSliderUI*>(window.GetPaintManager().FindControl("Slider_Sleep_Time"));
      for (const int moved : {25, 30}) {
        slider->SetValue(moved);
        // A move notification without a release stands for one step of a drag: it stores the value
        // and updates the label but must send nothing.
        window.GetPaintManager().SendNotify(slider, notify::kMoveValueChanged);
        EXPECT_EQ(ReadSet("SleepTime"), moved);
        EXPECT_EQ(Text(window, "Value_Sleep_Time"), std::to_string(moved));
      }
      EXPECT_TRUE(MessagesOf(WM_SetSleepTime).empty());
      // The drag ends with a release at 40, which is the only point where a message may go to the
      // owner.
      ASSERT_TRUE(ui.DragSlider(window, "Slider_Sleep_Time", 40));
      EXPECT_EQ(Text(window, "Edit_Sleep_Time"), "40");
    });
    EXPECT_EQ(ReadSet("SleepTime"), 40);
    const auto sent = MessagesOf(WM_SetSleepTime);
    const std::vector<OwnerMessage> expected =
        busy ? std::vector<OwnerMessage>{} : std::vector<OwnerMessage>{{WM_SetSleepTime, 40, 0}};
    EXPECT_EQ(sent, expected);
  }
  profileSwitchPending = false;
}

TEST_F(SettingTest, StartAtLogonOffClearsStartHiddenAndRemovesTheEntry) {
  WriteSet("AutomaticallyOpenEn", "1");
  WriteSet("AutomaticallyHideEn", "1");
  for (const bool entryThere : {true, false}) {
    SCOPED_TRACE(entryThere);
    // The previous pass stored both keys as 0, so they are set to 1 again before each opening.
    WriteSet("AutomaticallyOpenEn", "1");
    WriteSet("AutomaticallyHideEn", "1");
    // The first pass starts with an autostart entry on disk and the second with none, so removal
    // is checked both when there is something to remove and when there is not.
    if (entryThere) {
      fs::create_directories(AutostartEntry().parent_path());
      ASSERT_TRUE(AtomicWriteFile(AutostartEntry(), "[Desktop Entry]\n"));
    }
    Open([&](Setting& window) {
      EXPECT_TRUE(Selected(window, "opt_automaticallyHide"));
      if (!entryThere) {
        // With no entry present, removal reports -1, yet the click below must still clear both
        // stored keys.
        EXPECT_EQ(window.SetAutoRun(false, "mousecfg"), -1);
      }
      // Both keys were stored as 1, so this click turns start at logon off, and that also clears
      // and disables start hidden.
      ASSERT_TRUE(ui.Click(window, "opt_automaticallyOpen"));
      EXPECT_FALSE(Selected(window, "opt_automaticallyOpen"));
      EXPECT_FALSE(Selected(window, "opt_automaticallyHide"));
      EXPECT_FALSE(window.GetPaintManager().FindControl("opt_automaticallyHide")->IsEnabled());
    });
    EXPECT_FALSE(fs::exists(AutostartEntry()));
    EXPECT_EQ(ReadSet("AutomaticallyOpenEn"), 0);
    EXPECT_EQ(ReadSet("AutomaticallyHideEn"), 0);
  }
}

// Start hidden was stored as 1 while start at logon was off; turning start at logon on keeps it
// and writes it into the entry.
TEST_F(SettingTest, StartAtLogonOnWithStartHiddenStartsTheQuotedProgramSilently) {
  WriteSet("AutomaticallyHideEn", "1");
  Open([&](Setting& window) {
    ASSERT_TRUE(ui.Click(window, "opt_automaticallyOpen"));
    EXPECT_TRUE(window.GetPaintManager().FindControl("opt_automaticallyHide")->IsEnabled());
  });
  const auto entry = ReadWholeFile(AutostartEntry());
  ASSERT_TRUE(entry);
  // The program path is quoted so that spaces in the folder survive, and -silent follows the
  // closing quote; on failure the whole entry is printed.
  EXPECT_NE(entry->find("Exec=\"" + (program.path() / "mousecfg").string() + "\" -silent\n"),
            std::string::npos)
      << *entry;
  EXPECT_EQ(ReadSet("AutomaticallyOpenEn"), 1);
  EXPECT_EQ(ReadSet("AutomaticallyHideEn"), 1);
}

TEST_F(SettingTest, TheSwitchesFlipTheStoredValueAndBringTheWindowToTheFront) {
  WriteSet("OverallLightControlEn", "1");
  Open([&](Setting& window) {
    // The owner is put on top first, so the window can only be in front afterwards if the click
    // brought it there.
    owner.BringToTop();
    ASSERT_TRUE(ui.Click(window, "opt_dpipopck"));
    EXPECT_EQ(WindowRegistry::WindowsInZOrder().front(), window.GetHWND());
    // Coming to the front must not leave the window top-most.
    EXPECT_FALSE(window.IsTopMost());
    ASSERT_TRUE(ui.Click(window, "opt_more"));
    // OverallLightControlEn was stored as 1, so the light switch starts selected, and clicking it
    // below stores 0.
    EXPECT_TRUE(Selected(window, "opt_lightmode"));
    ASSERT_TRUE(ui.Click(window, "opt_lightmode"));
  });
  EXPECT_EQ(ReadSet("DpiPopEn"), 0);
  EXPECT_EQ(ReadSet("OverallLightControlEn"), 0);
}

TEST_F(SettingTest, TheSensorOptionsAreStoredAndSentAndAThirdLiftOffOptionKeepsTheHeight) {
  WriteSet("LODHeight", "1");
  Open([&](Setting& window) {
    // Each of these clicks also sends its own message; the expected message lists below pin down
    // their values and counts.
    ASSERT_TRUE(ui.Click(window, "intell_save_power"));
    ASSERT_TRUE(ui.Click(window, "StraightLineCorrection"));
    // With 1 stored, the third option leaves LODHeight at 1 but still sends WM_SetLiftOff carrying
    // that 1.
    ASSERT_TRUE(ui.Click(window, "LODHeight3"));
    // The first option stores 0 and sends 0, which gives the second of the two lift-off messages.
    ASSERT_TRUE(ui.Click(window, "LODHeight1"));
  });
  EXPECT_EQ(ReadSet("SavePowerSelect"), 1);
  EXPECT_EQ(ReadSet("StraightLineCorrectEn"), 1);
  EXPECT_EQ(ReadSet("RippleCtrlEn"), 0);
  EXPECT_EQ(ReadSet("LODHeight"), 0);
  EXPECT_EQ(MessagesOf(WM_SetPowerSaving), (std::vector<OwnerMessage>{{WM_SetPowerSaving, 1, 0}}));
  EXPECT_EQ(MessagesOf(WM_SetSensorOptions), (std::vector<OwnerMessage>{{WM_SetSensorOptions, 1, 0}}));
  EXPECT_EQ(MessagesOf(WM_SetLiftOff),
            (std::vector<OwnerMessage>{{WM_SetLiftOff, 1, 0}, {WM_SetLiftOff, 0, 0}}));
}

// One chip index with the expected visibility of the three sensor rows and the two lift-off
// options' texts.
struct ChipCase {
  int chip;
  bool straightLine, ripple, liftOff;
  const char* low;
  const char* high;
};

// Only chips 6 and 7 rename the lift-off options (6 to 1mm and 2mm, 7 to 2mm and 3mm); every other
// chip keeps low and high, and chips 0 and 9 show none of the three rows.
TEST_F(SettingTest, TheChipChoosesTheSensorRowsAndAnUnknownChipLeavesThemAsTheSkinHasThem) {
  const ChipCase cases[] = {
      {0, false, false, false, "low", "high"}, {3, true, false, false, "low", "high"},
      {4, true, true, true, "low", "high"},    {6, true, true, true, "1mm", "2mm"},
      {7, true, true, true, "2mm", "3mm"},     {8, true, true, false, "low", "high"},
      {9, false, false, false, "low", "high"}, {10, true, false, true, "low", "high"},
  };
  for (const ChipCase& c : cases) {
    SCOPED_TRACE(c.chip);
    chipIndex = c.chip;
    Open([&](Setting& window) {
      EXPECT_EQ(Visible(window, "StraightLine_Ver"), c.straightLine);
      EXPECT_EQ(Visible(window, "RippleCtrl_Ver"), c.ripple);
      EXPECT_EQ(Visible(window, "LODHeight_Ver"), c.liftOff);
      EXPECT_EQ(Text(window, "LODHeight1"), c.low);
      EXPECT_EQ(Text(window, "LODHeight2"), c.high);
    });
  }
}

TEST_F(SettingTest, TheCloseChoiceIsSentAndRemindAgainPostedAsTheBoxWillStand) {
  Open([&](Setting& window) {
    // The fixture's defaults select Minimize and RemindAgain.
    EXPECT_TRUE(Selected(window, "Minimize"));
    EXPECT_TRUE(Selected(window, "RemindAgain"));
    ASSERT_TRUE(ui.Click(window, "RemindAgain"));
    ASSERT_TRUE(ui.Click(window, "Exit"));
    EXPECT_TRUE(Selected(window, "Exit"));
    EXPECT_FALSE(Selected(window, "Minimize"));
    ASSERT_TRUE(ui.Click(window, "Minimize"));
    ASSERT_TRUE(ui.Click(window, "RemindAgain"));
  });
  // In each message one half is -1, meaning that part did not change. The four clicks give:
  // RemindAgain cleared (none, 0), Exit chosen (1, -1), Minimize chosen (0, -1), and RemindAgain
  // set again (none, 1).
  const WPARAM none = static_cast<WPARAM>(-1);
  EXPECT_EQ(MessagesOf(WM_SetCloseConfig), (std::vector<OwnerMessage>{{WM_SetCloseConfig, none, 0},
                                                                      {WM_SetCloseConfig, 1, -1},
                                                                      {WM_SetCloseConfig, 0, -1},
                                                                      {WM_SetCloseConfig, none, 1}}));
}

TEST_F(SettingTest, TheChargeCountIsReadWhenTheMouseIsFreeAndShownAsADashOtherwise) {
  Open([&](Setting& window) { EXPECT_EQ(Text(window, "ChargeCntLabel"), "17"); });
  // When the mouse is free the count is read with at least one report, and deviceBusy is released
  // afterwards.
  EXPECT_GT(ReportsSet(), 0u);
  EXPECT_FALSE(deviceBusy);

  // The counter is reset so the next check sees only this opening's reports.
  reportsSet = 0;
  // Someone else holds the device, so the window must neither read it nor release it.
  deviceBusy = true;
  Open([&](Setting& window) { EXPECT_EQ(Text(window, "ChargeCntLabel"), "-"); });
  EXPECT_EQ(ReportsSet(), 0u);
  EXPECT_TRUE(deviceBusy);  // still the holder's
  deviceBusy = false;

  // An active Bluetooth link also shows a dash and reads nothing.
  link.BleLinkActive = 1;
  Open([&](Setting& window) { EXPECT_EQ(Text(window, "ChargeCntLabel"), "-"); });
  EXPECT_EQ(ReportsSet(), 0u);
  link.BleLinkActive = 0;

  // Without usable HID handles the read cannot start, and deviceBusy must not be left set.
  link.UseRecordHandles(kNoHidHandle, kNoHidHandle);
  Open([&](Setting& window) { EXPECT_EQ(Text(window, "ChargeCntLabel"), "-"); });
  EXPECT_FALSE(deviceBusy);
}

TEST_F(SettingTest, OnlyAWebAddressOfALinkIsOpenedAndAnyOtherIsLogged) {
  Open([&](Setting& window) {
    ASSERT_TRUE(ui.Click(window, "link_site"));
    // The web address is handed to xdg-open as it stands.
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/mousecfg"}}));
    // Each of these links must start nothing and write exactly one line to stderr.
    for (const char* link : {"link_file", "link_path", "link_script", "link_empty"}) {
      SCOPED_TRACE(link);
      ::testing::internal::CaptureStderr();
      ASSERT_TRUE(ui.Click(window, link));
      const std::string logged = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    }
  });
  // No link other than the web address added a start.
  EXPECT_EQ(started.size(), 1u);
}

TEST_F(SettingTest, TheStoredLanguageIsChosenAtOnceAndAnUnknownOneCountsAsEnglish) {
  // A stored 4 picks the German entry; 40 lies beyond the list and -1 below it, so both fall back
  // to English.
  const std::pair<const char*, const char*> cases[] = {{"4", "lan_de"}, {"40", "lan_en"}, {"-1", "lan_en"}};
  for (const auto& [stored, code] : cases) {
    SCOPED_TRACE(stored);
    languageCodes.clear();
    WriteSet("Language", stored);
    Open([&](Setting& window) {
      const auto* list = dynamic_cast<CComboUI*>(window.GetPaintManager().FindControl("btn_language"));
      // The selected item is identified by its control name, not by its index.
      EXPECT_EQ(list->GetItemAt(list->GetCurSel())->GetName(), code);
    });
    // The code is reported to the owner once while opening, before anything is clicked.
    EXPECT_EQ(languageCodes, (std::vector<std::string>{code}));
  }
}

// The owner switches its texts and comes to the front on the choice, as the main window does; the
// window it owns stays above it and shows the new texts.
class GermanOwner : public IQueryControlText {
 public:
  // Only the Settings id is answered; every other id returns nullopt, so its text stays unchanged,
  // and the second argument is ignored.
  std::optional<std::string> QueryControlText(std::string_view id, std::string_view) override {
    if (id == "Settings") return "Einstellungen";
    return std::nullopt;
  }
};

TEST_F(SettingTest, AChosenLanguageReachesTheOwnerAndTheWindowStaysInFrontWithItsNewTexts) {
  GermanOwner german;
  onOwnerMessage = [&](UINT message) {
    // The guard skips the lan_en report sent while opening, so only the German choice switches the
    // texts.
    if (message != WM_LanguageChosen || languageCodes.back() != "lan_de") return;
    CResourceManager::GetInstance().SetTextQueryInterface(&german);
    CResourceManager::GetInstance().ReloadText();
    // Toggling top-most raises the owner above everything, and the settings window must still end
    // up in front of it.
    owner.SetTopMost(true);
    owner.SetTopMost(false);
  };
  Open([&](Setting& window) {
    // Item 1 is the German entry; item 0 is English, as the code list below shows.
    ASSERT_TRUE(ui.ChooseComboItem(window, "btn_language", 1));
    EXPECT_EQ(Text(window, "caption"), "Einstellungen");
    EXPECT_EQ(WindowRegistry::WindowsInZOrder().front(), window.GetHWND());
  });
  // lan_en comes from opening and lan_de from the choice, with no repeat.
  EXPECT_EQ(languageCodes, (std::vector<std::string>{"lan_en", "lan_de"}));
}

TEST_F(SettingTest, EveryWayOfClosingTellsTheOwnerOnce) {
  const std::function<void(Setting&)> closings[] = {
      [&](Setting& window) { ASSERT_TRUE(ui.Click(window, "btn_close")); },
      [&](Setting& window) {
        ASSERT_TRUE(ui.Click(window, "opt_about"));
        ASSERT_TRUE(ui.Click(window, "btn_update"));
      },
      [&](Setting& window) { window.Close(IDCANCEL); },
  };
  for (size_t i = 0; i < std::size(closings); ++i) {
    SCOPED_TRACE(i);
    messages.clear();
    Open([&](Setting& window) {
      // The handle is taken beforehand because the Setting object may already be destroyed once
      // the closing has run.
      const WindowHandle handle = window.GetHWND();
      closings[i](window);  // the window may be gone afterwards
      // Pumping lets any deferred destruction finish before the window's existence is checked.
      ui.Pump();
      EXPECT_FALSE(WindowRegistry::IsWindow(handle));
    });
    EXPECT_EQ(MessagesOf(WM_SettingClosed), (std::vector<OwnerMessage>{{WM_SettingClosed, 0, 0}}));
    // Only the update button, the second closing, also asks the owner for an update check.
    EXPECT_EQ(MessagesOf(WM_CheckUpdate).size(), i == 1 ? 1u : 0u);
    EXPECT_EQ(WindowRegistry::FindWindow(std::nullopt, "setting"), kNoWindow);
  }
}

}  // namespace
}  // namespace mousecfg
