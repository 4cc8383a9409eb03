// The DPI and report-rate page: what it shows of the record, which level stays current when levels
// are enabled and disabled, and levels and rates selected by program.
#include <gtest/gtest.h>

#include <set>

#include "mouse_page/page_bench.h"
#include "pages/mouse/numbered_slots.h"
#include "pages/mouse/option_groups.h"
#include "platform/dui/option.h"

namespace mousecfg {
namespace {

// Checks how the advanced page shows profile 0's DPI record and how it reacts to enable clicks,
// gear limits, a Bluetooth link and selections made by program. The fixture starts the page and
// opens the advanced tab, then reads the state back. EnabledLevels collects the levels whose
// enabled field is nonzero, SelectedLevel reads the MouseDPIOption group, and ShownBox gives the
// single level whose edit box is visible. Tests change the record, call RefreshAdvancedPage and
// compare the record, the controls and the WM_DeviceWrite messages posted.
class DpiRateViewTest : public PageTest {
 protected:
  DpiRateViewTest() {
    Start();
    EXPECT_TRUE(ui.Click(window, "nav_MouseAdv"));
  }

  DpiProfile& Dpi() { return Record().dpiProfiles[0]; }
  std::set<int> EnabledLevels() {
    std::set<int> enabled;
    for (int k = 0; k < kDpiLevelCount; ++k)
      if (Dpi().levels[k].enabled != 0) enabled.insert(k);
    return enabled;
  }
  int SelectedLevel() { return GetSelectedOptionIndex(window.GetPaintManager(), "MouseDPIOption"); }
  int ShownBox() {
    int shown = -1;
    for (int k = 0; k < kDpiLevelCount; ++k)
      if (Control(SlotName("MouseAdv_Edit", k))->IsOwnVisible()) shown = shown == -1 ? k : -2;
    return shown;
  }
};

TEST_F(DpiRateViewTest, TheRefreshShowsEveryLevelTheSliderTheRateAndTheFireValue) {
  const DpiProfile& dpi = Dpi();
  for (int k = 0; k < kDpiLevelCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Control(SlotName("chk_MouseAdv_SelDPI", k))->GetText(),
              page.GetDpiGearText(dpi.levels[k].gear));
    EXPECT_EQ(Control(SlotName("btn_MouseAdv_Color", k))->GetBkColor(), dpi.levels[k].colour);
    EXPECT_EQ(Control(SlotName("btn_MouseAdv_Color", k))->GetForeColor(), dpi.levels[k].colour);
    EXPECT_TRUE(ControlAs<CCheckBoxUI>(SlotName("chk_MouseAdv_PDIEn", k))->GetCheck());
  }
  // The bench's profile has level 1 at 800 as its current level, and the slider's labels show the
  // range from 100 up to the top gear.
  EXPECT_EQ(Control("chk_MouseAdv_SelDPI1")->GetText(), "800");
  EXPECT_EQ(SelectedLevel(), 1);
  EXPECT_EQ(ShownBox(), 1);
  EXPECT_EQ(Control("MouseAdv_Edit1")->GetText(), "800");
  const auto* slider = ControlAs<CSliderUI>("btn_MouseAdv_DpiSlider");
  EXPECT_EQ(slider->GetMaxValue(), Record().DPI_GEAR_NUM);
  EXPECT_EQ(slider->GetValue(), dpi.levels[1].gear);
  EXPECT_EQ(Control("lab_MouseAdv_DpiSliderValue")->GetText(), "800");
  EXPECT_EQ(Control("lab_MouseAdv_DpiSliderMin")->GetText(), "100");
  EXPECT_EQ(Control("lab_MouseAdv_DpiSliderMax")->GetText(),
            "/ " + page.GetDpiGearText(Record().DPI_GEAR_NUM));
  // Rate option 3 and a fire value of 10 come from the bench's starting record.
  EXPECT_EQ(GetSelectedOptionIndex(window.GetPaintManager(), "MouseUsbRate"), 3);
  EXPECT_EQ(ControlAs<CSliderUI>("btn_MouseAdv_FireCtrl")->GetValue(), 10);
  EXPECT_EQ(Control("lab_MouseAdv_FireValue")->GetText(), "10");
  EXPECT_FALSE(page.ignoreNextOptionChange) << "the page's own option changes were taken as such";
}

TEST_F(DpiRateViewTest, AnEnabledLevelStaysCurrentAndADisabledOneMovesUpToTheNextEnabled) {
  struct Case {
    const char* name;
    std::set<int> enabled;
    int current;
    int click;  // the enable box clicked after the refresh; -1 for none
    int becomesCurrent;
    std::set<int> becomesEnabled;
    bool written;
  };
  // Unchecking the only enabled level keeps it and writes nothing. Disabling current level 7 wraps
  // round to level 0, and a disabled current level 6 moves on past 7 to level 2. Disabling a level
  // that is not current keeps the current one, and with every level disabled level 6 stays
  // current.
  for (const Case& c : {
           Case{"the only enabled level unchecked", {1}, 1, 1, 1, {1}, false},
           Case{"the current level 7 disabled", {0, 7}, 7, 7, 0, {0}, true},
           Case{"an enabled level that is not current disabled", {0, 3, 5}, 3, 5, 3, {0, 3}, true},
           Case{"a disabled current level at a refresh", {2}, 6, -1, 2, {2}, false},
           Case{"every level disabled", {}, 6, -1, 6, {}, false},
           Case{"a level enabled when none was", {}, 6, 4, 4, {4}, true},
       }) {
    SCOPED_TRACE(c.name);
    // count gives 0 or 1, which becomes the level's enabled value.
    for (int k = 0; k < kDpiLevelCount; ++k) Dpi().levels[k].enabled = c.enabled.count(k);
    Dpi().cruseldpi = c.current;
    page.RefreshAdvancedPage();
    // Clears the messages so that only the click's writes are counted.
    window.messages.clear();
    if (c.click >= 0) {
      ASSERT_TRUE(ui.Click(window, SlotName("chk_MouseAdv_PDIEn", c.click)));
    }
    loop.PumpPending();

    EXPECT_EQ(Dpi().cruseldpi, c.becomesCurrent);
    EXPECT_EQ(EnabledLevels(), c.becomesEnabled);
    EXPECT_EQ(SelectedLevel(), c.becomesCurrent);
    EXPECT_EQ(ShownBox(), c.becomesCurrent) << "the slider and the box edit the current level";
    for (int k = 0; k < kDpiLevelCount; ++k) {
      const bool enabled = c.becomesEnabled.count(k) != 0;
      EXPECT_EQ(ControlAs<CCheckBoxUI>(SlotName("chk_MouseAdv_PDIEn", k))->GetCheck(), enabled) << k;
      EXPECT_EQ(Control(SlotName("chk_MouseAdv_SelDPI", k))->IsEnabled(), enabled) << k;
      EXPECT_EQ(Control(SlotName("btn_MouseAdv_Color", k))->IsEnabled(), enabled) << k;
    }
    const std::vector<BenchMessage> writes = MessagesOf(WM_DeviceWrite);
    EXPECT_EQ(writes.size(), c.written ? 1u : 0u);
    // Each write asks only for the DPI table.
    for (const BenchMessage& write : writes) EXPECT_EQ(write, (BenchMessage{WM_DeviceWrite, ReqDpiTable, 0}));
    ASSERT_TRUE(Settle());
  }
}

TEST_F(DpiRateViewTest, TheRefreshBringsEveryGearIntoTheTable) {
  // A gear above DPI_GEAR_NUM is brought down to it: 40 becomes 30, which the level shows as 3000.
  Record().DPI_GEAR_NUM = 30;
  for (DpiProfile& profile : Record().dpiProfiles) profile.levels[3].gear = 40;
  page.RefreshAdvancedPage();
  for (const DpiProfile& profile : Record().dpiProfiles) EXPECT_EQ(profile.levels[3].gear, 30);
  EXPECT_EQ(Control("chk_MouseAdv_SelDPI3")->GetText(), "3000") << "no level shows a gear outside the table";

  Record().DPI_GEAR_NUM = 0;  // an empty gear table
  Record().gearTable = {};
  page.RefreshAdvancedPage();
  // With no table every gear becomes 1, the slider's maximum is 0 and both labels read Null.
  for (const DpiProfile& profile : Record().dpiProfiles)
    for (const DpiLevel& level : profile.levels) EXPECT_EQ(level.gear, 1);
  EXPECT_EQ(ControlAs<CSliderUI>("btn_MouseAdv_DpiSlider")->GetMaxValue(), 0);
  EXPECT_EQ(Control("lab_MouseAdv_DpiSliderMin")->GetText(), "Null");
  EXPECT_EQ(Control("lab_MouseAdv_DpiSliderMax")->GetText(), "/ Null");
}

TEST_F(DpiRateViewTest, OverBluetoothTheFirstRateShowsAndTheRecordKeepsItsRate) {
  // Bluetooth is active only for the refresh: the view shows rate option 0 while the record keeps
  // rate 3.
  link.BleLinkActive = 1;
  page.RefreshAdvancedPage();
  link.BleLinkActive = 0;
  EXPECT_EQ(GetSelectedOptionIndex(window.GetPaintManager(), "MouseUsbRate"), 0);
  EXPECT_EQ(Dpi().rateusbvalue, 3);
  EXPECT_FALSE(page.ignoreNextOptionChange);
}

TEST_F(DpiRateViewTest, ALevelOrRateSelectedByProgramIsShownAndNeverWritten) {
  const MouseConfigRecord before = Record();
  // Level 9, level -1 and rate 4 lie outside the ranges and are ignored, leaving the record
  // unchanged.
  page.SelectDpiLevel(9);
  page.SelectDpiLevel(-1);
  page.SelectReportRateOption(4);
  EXPECT_TRUE(Record() == before) << "levels 0..7 and rates 0..3 only";

  page.deviceBusy = true;  // a write runs
  page.SelectDpiLevel(5);
  page.SelectReportRateOption(1);
  loop.PumpPending();
  EXPECT_TRUE(page.deviceBusy) << "the write keeps the device";
  page.deviceBusy = false;
  // While busy, a selection made by program still updates the record and the view but posts no
  // write.
  EXPECT_EQ(Dpi().cruseldpi, 5);
  EXPECT_EQ(SelectedLevel(), 5);
  EXPECT_EQ(ShownBox(), 5);
  EXPECT_EQ(Control("lab_MouseAdv_DpiSliderValue")->GetText(), page.GetDpiGearText(Dpi().levels[5].gear));
  EXPECT_EQ(Dpi().rateusbvalue, 1);
  EXPECT_EQ(GetSelectedOptionIndex(window.GetPaintManager(), "MouseUsbRate"), 1);
  page.SelectDpiLevel(2);  // idle: still only shown
  loop.PumpPending();
  EXPECT_EQ(MessagesOf(WM_DeviceWrite), std::vector<BenchMessage>());
}

TEST_F(DpiRateViewTest, ATypedDpiThatNamesNoGearPutsTheLevelsDpiBack) {
  const int gear = Dpi().levels[1].gear;
  // With the table empty, the typed 1600 names no gear, so the gear is kept, the box shows Null
  // and nothing is written.
  Record().gearTable = {};
  Record().DPI_GEAR_NUM = 0;
  ASSERT_TRUE(ui.TypeText(window, "MouseAdv_Edit1", "1600"));
  ui.PressEnter();
  EXPECT_EQ(Dpi().levels[1].gear, gear);
  EXPECT_EQ(Control("MouseAdv_Edit1")->GetText(), "Null");
  EXPECT_EQ(MessagesOf(WM_DeviceWrite), std::vector<BenchMessage>());
}

}  // namespace
}  // namespace mousecfg
