// The power and sensor options: the options of res/Set.ini on the page, the sensor rows of each
// chip, and a typed sleep time.
#include <gtest/gtest.h>

#include "mouse_page/page_bench.h"
#include "pages/mouse/option_groups.h"
#include "platform/dui/option.h"

namespace mousecfg {
namespace {

// Fixture for the power and sensor options: it starts the bench and opens the advanced view
// through nav_MouseAdv, where these controls sit; the click is checked with EXPECT_TRUE because a
// fatal assertion cannot be used in a constructor.
class PowerViewTest : public PageTest {
 protected:
  PowerViewTest() {
    Start();
    EXPECT_TRUE(ui.Click(window, "nav_MouseAdv"));
  }

  // Writes one key of the [Set] section of res/Set.ini; a failed write stops only this helper, so
  // the test goes on with the old value in the file.
  void WriteSet(std::string_view key, std::string_view value) {
    ASSERT_TRUE(IniWriteString(SetIni(), "Set", key, value));
  }
  // Reads the control's own visibility flag, so each sensor row is judged by what the page set on
  // it.
  bool Shown(std::string_view name) { return Control(name)->IsOwnVisible(); }
  bool Checked(std::string_view name) { return ControlAs<COptionUI>(name)->IsSelected(); }
  // The captions of the two lift-off height options, in order, so a chip's pair can be compared in
  // one step.
  std::pair<std::string, std::string> LiftOffTexts() {
    return {Control("LODHeight1")->GetText(), Control("LODHeight2")->GetText()};
  }
};

// kShown and kHidden mean the call sets the row that way; kKept means it leaves the row as it was.
// The smooth-line row has no kKept: for every chip listed it is set, shown only for chips 9 and
// 10. Chips 5, 11 and -1 leave the other three rows alone.
TEST_F(PowerViewTest, EachChipShowsItsSensorRows) {
  enum Row { kHidden, kShown, kKept };
  struct Case {
    int chip;
    Row straightLine, ripple, liftOff;
    bool smoothLine;
  };
  for (const Case& c : {Case{0, kHidden, kHidden, kHidden, false}, Case{1, kHidden, kHidden, kHidden, false},
                        Case{2, kHidden, kHidden, kHidden, false}, Case{9, kHidden, kHidden, kHidden, true},
                        Case{10, kHidden, kHidden, kHidden, true}, Case{3, kShown, kHidden, kHidden, false},
                        Case{4, kShown, kShown, kShown, false}, Case{6, kShown, kShown, kShown, false},
                        Case{7, kShown, kShown, kShown, false}, Case{8, kShown, kShown, kHidden, false},
                        Case{5, kKept, kKept, kKept, false}, Case{11, kKept, kKept, kKept, false},
                        Case{-1, kKept, kKept, kKept, false}}) {
    // Each chip runs twice, once from rows shown and once from rows hidden, since only both
    // starting states tell a row that is set apart from a row that is kept.
    for (const bool shownBefore : {true, false}) {
      SCOPED_TRACE(std::to_string(c.chip) + (shownBefore ? ", rows shown before" : ", rows hidden before"));
      for (const char* row : {"StraightLine_Ver", "RippleCtrl_Ver", "LODHeight_Ver", "SmoothLineVer"})
        Control(row)->SetVisible(shownBefore);
      Record().chipIndex = c.chip;
      page.ShowSensorOptionsByChip();
      // For example, a kKept row under shownBefore false must stay hidden, while a kShown row must
      // be visible either way.
      const auto expected = [&](Row row) { return row == kKept ? shownBefore : row == kShown; };
      EXPECT_EQ(Shown("StraightLine_Ver"), expected(c.straightLine));
      EXPECT_EQ(Shown("RippleCtrl_Ver"), expected(c.ripple));
      EXPECT_EQ(Shown("LODHeight_Ver"), expected(c.liftOff));
      EXPECT_EQ(Shown("SmoothLineVer"), c.smoothLine);
    }
  }
}

// The cases share one fixture and run in order: chip 4 comes after chip 7 and still expects 7's
// texts, so chip 4 names none of its own and the captions it finds stay on the page.
TEST_F(PowerViewTest, TheLiftOffTextsOfAChipStayUntilAnotherChipNamesItsOwn) {
  struct Case {
    int chip;
    std::pair<std::string, std::string> texts;
  };
  for (const Case& c : {Case{6, {"1mm", "2mm"}}, Case{7, {"2mm", "3mm"}}, Case{4, {"2mm", "3mm"}}}) {
    Record().chipIndex = c.chip;
    page.ShowSensorOptionsByChip();
    EXPECT_EQ(LiftOffTexts(), c.texts) << c.chip;
  }
}

TEST_F(PowerViewTest, TheOptionsOfTheSettingsFileGoIntoTheRecordAndOntoThePageUnnoticed) {
  // Each value is chosen to reach a distinct case of loading: a cleared option, a sleep time below
  // range, a height no option offers, and set flags.
  WriteSet("SavePowerSelect", "0");
  WriteSet("SleepTime", "0");  // the slider's range is 1..60
  WriteSet("LODHeight", "2");
  WriteSet("StraightLineCorrectEn", "1");
  WriteSet("RippleCtrlEn", "1");
  WriteSet("SmoothLineEn", "1");
  WriteSet("MoveWakeEn", "0");
  // Cleared so that the loop at the end sees only the notifications that loading itself raises.
  window.notifications.clear();
  page.LoadPowerAndSensorOptions();
  const MouseConfigRecord& r = Record();
  EXPECT_EQ((std::vector<int>{r.SavePowerSelect, r.SleepTime, r.LODHeight, r.StraightLineCorrectEn,
                              r.RippleCtrlEn, r.SmoothLineEn, r.MoveWakeEn}),
            (std::vector<int>{0, 1, 2, 1, 1, 1, 0}));
  EXPECT_FALSE(Checked("intell_save_power"));
  EXPECT_TRUE(Checked("StraightLineCorrection"));
  EXPECT_TRUE(Checked("RippleControlEn"));
  EXPECT_TRUE(Checked("SmoothLineOption"));
  EXPECT_FALSE(Checked("MoveWakeOption"));
  // The record still keeps 2, while the page selects its first option.
  EXPECT_EQ(GetSelectedOptionIndex(window.GetPaintManager(), "LODHeight"), 0) << "a height the options lack";
  // Loading clamps 0 up to 1 in the record and on the slider, the edit and the value label alike,
  // yet res/Set.ini keeps 0.
  EXPECT_EQ(ControlAs<CSliderUI>("Slider_Sleep_Time")->GetValue(), 1);
  EXPECT_EQ(Control("Edit_Sleep_Time")->GetText(), "1");
  EXPECT_EQ(Control("Value_Sleep_Time")->GetText(), "1");
  EXPECT_EQ(IniReadInt(SetIni(), "Set", "SleepTime"), 0) << "loading writes nothing";
  // rfind with position 0 tests for the prefix, so no selection-change notification may come from
  // loading; otherwise the page's own change handlers could treat the load as a user edit.
  for (const std::string& n : window.notifications) EXPECT_NE(n.rfind("selectchanged:", 0), 0u) << n;
}

// Typing 75 and pressing Enter clamps to 60 and carries that one value everywhere: the record,
// res/Set.ini, the three controls, the WM_SetSleepTime message and the mouse.
TEST_F(PowerViewTest, ATypedSleepTimeIsKeptWithinTheSlidersRange) {
  ASSERT_TRUE(ui.TypeText(window, "Edit_Sleep_Time", "75"));
  ui.PressEnter();
  EXPECT_EQ(Record().SleepTime, 60);
  EXPECT_EQ(IniReadInt(SetIni(), "Set", "SleepTime"), 60);
  EXPECT_EQ(ControlAs<CSliderUI>("Slider_Sleep_Time")->GetValue(), 60);
  EXPECT_EQ(Control("Edit_Sleep_Time")->GetText(), "60");
  EXPECT_EQ(Control("Value_Sleep_Time")->GetText(), "60");
  const std::vector<BenchMessage> sent = MessagesOf(WM_SetSleepTime);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), (BenchMessage{WM_SetSleepTime, 60, 0}));
  ASSERT_TRUE(Settle());
  const auto seconds = mouse.State().sleepTime;
  // The two bytes are read low byte first; shift binds tighter than the bitwise or. 60 minutes
  // gives 3600, or 0x0E10, held as 0x10 then 0x0E.
  EXPECT_EQ(seconds[0] | seconds[1] << 8, 60 * 60);
}

}  // namespace
}  // namespace mousecfg
