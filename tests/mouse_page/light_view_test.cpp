// The lighting page: what it shows of the current lighting mode, which mode items and controls the
// device description shows, the preview picture, and modes selected by program.
#include <gtest/gtest.h>

#include "config/description/device_features.h"
#include "mouse_page/page_bench.h"
#include "pages/mouse/numbered_slots.h"
#include "pages/mouse/option_groups.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"

namespace mousecfg {
namespace {

// A lighting-mode list of `count` fields: item control, preview, then all flags 1.
std::vector<std::string> ModeFields(size_t count, const std::string& preview = "x.gif") {
  // Example: ModeFields(3) gives {"item_MouseLed_Mode7", "x.gif", "1"}; a count of 1 keeps only
  // the item field and 0 gives an empty list.
  std::vector<std::string> fields(count, "1");
  if (count > 0) fields[0] = "item_MouseLed_Mode7";
  if (count > 1) fields[1] = preview;
  return fields;
}

class LightViewTest : public PageTest {
 protected:
  LightViewTest() {
    Start();
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(ui.Click(window, "nav_MouseLight"));
  }

  fs::path Description() const { return DeviceFolder() / "Config/DeviceFeature.ini"; }
  bool Shown(std::string_view name) { return Control(name)->IsOwnVisible(); }
  int ComboItem() { return ControlAs<CComboUI>("btn_MouseLed_LedMode")->GetCurSel(); }
};

TEST_F(LightViewTest, ARefreshShowsTheModesColoursItemAndControlsAndWritesNothing) {
  LedModeSettings& wave = Record().ledModes[0][3];
  // Odd slots are enabled and even ones not, each with its own colour 0xFF000010 + k, so both the
  // colour and the enable of every slot are told apart.
  for (int k = 0; k < kLedColourCount; ++k) wave.colours[k] = {k % 2, 0xFF000010u + static_cast<uint32_t>(k)};
  wave.brightnessvalue = 2;
  wave.frequencyvalue = 4;
  wave.directionsel = 1;
  Record().ledModes[0][0].curselmode = 3;
  page.currentLedMode = 3;
  ASSERT_FALSE(Shown("opt_MouseLed_CoverVal")) << "the mode shown at the start has no direction";
  // Cleared so the check after the refresh sees only messages the refresh itself posted.
  window.messages.clear();

  page.RefreshLightPage();
  loop.PumpPending();
  for (int k = 0; k < kLedColourCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Control(SlotName("btn_MouseLed_ColVal", k))->GetBkColor(),
              0xFF000010u + static_cast<uint32_t>(k));
    EXPECT_EQ(Control(SlotName("btn_MouseLed_ColVal", k))->IsEnabled(), k % 2 == 1);
    EXPECT_EQ(ControlAs<CCheckBoxUI>(SlotName("chk_MouseLed_ColEn", k))->GetCheck(), k % 2 == 1);
  }
  EXPECT_EQ(ControlAs<CSliderUI>("slider_MouseLed_BrightVal")->GetValue(), 2);
  EXPECT_EQ(Control("label_MouseLed_BrightValText")->GetText(), "2");
  EXPECT_EQ(ControlAs<CSliderUI>("slider_MouseLed_SpeedVal")->GetValue(), 4);
  EXPECT_EQ(Control("label_MouseLed_SpeedValText")->GetText(), "4");
  EXPECT_EQ(ComboItem(), 3);
  EXPECT_EQ(GetSelectedOptionIndex(window.GetPaintManager(), "MouseDirect"), 1);
  EXPECT_TRUE(Shown("opt_MouseLed_CoverVal"));
  EXPECT_TRUE(Shown("label_MouseLed_SymmeText"));
  EXPECT_EQ(Control("gif_key")->GetBkImage(), "./res/MouseVanta/mouseled/led_wave.png");
  EXPECT_EQ(Control("gif_light")->GetBkImage(), "./res/MouseVanta/mouseled/led_wave.png");
  // The refresh posts nothing, clears lightRefreshActive when it ends, and its control changes
  // leave the record's direction at 1.
  EXPECT_EQ(window.messages, std::vector<BenchMessage>());
  EXPECT_FALSE(page.lightRefreshActive);
  EXPECT_EQ(wave.directionsel, 1) << "the page's own notifications change nothing";
}

TEST_F(LightViewTest, TheModeItemsTheDeviceOffersAreShown) {
  // Mode 5's list has 0 in its third field and mode 6's list has only two fields; both items end
  // up hidden while mode 4, the record's current mode, stays shown.
  ASSERT_TRUE(IniWriteString(Description(), "LEDEN", "5", "item_MouseLed_Mode5,led_flash.png,0,1"));
  ASSERT_TRUE(IniWriteString(Description(), "LEDEN", "6", "item_MouseLed_Mode6,led_cycle.png"));
  Record().ledModes[0][0].curselmode = 4;
  page.ApplyLedModeEnables();
  EXPECT_FALSE(Shown("item_MouseLed_Mode5"));
  EXPECT_FALSE(Shown("item_MouseLed_Mode6")) << "a list without its third field";
  EXPECT_TRUE(Shown("item_MouseLed_Mode4"));
  EXPECT_EQ(page.currentLedMode, 4);
}

TEST_F(LightViewTest, AModesListOfEveryFieldDecidesItsControlsAndPreview) {
  struct Case {
    const char* name;
    std::vector<std::string> fields;
    bool applied;
    std::string preview;  // the image the previews show afterwards
  };
  // A full list with field 24 set to "0": applying it shows the symmetry check box and hides the
  // symmetry text, the reverse of what each case sets up first.
  std::vector<std::string> symmetryOnly = ModeFields(kLedEnableFieldCount);
  symmetryOnly[24] = "0";  // the symmetry text
  std::vector<std::string> shortList = symmetryOnly;
  // One field short of kLedEnableFieldCount, so the list is not applied at all and both previews
  // keep "before.png".
  shortList.pop_back();
  std::vector<std::string> upward = symmetryOnly;
  upward[1] = "../x.gif";
  std::vector<std::string> rooted = symmetryOnly;
  rooted[1] = "/etc/x.gif";
  for (const Case& c : {Case{"a whole list", symmetryOnly, true, "./res/MouseVanta/mouseled/x.gif"},
                        Case{"a field short", shortList, false, "before.png"},
                        Case{"a preview out of its folder", upward, true, "before.png"},
                        Case{"a preview from the root", rooted, true, "before.png"}}) {
    SCOPED_TRACE(c.name);
    // The controls and previews are reset before each case so whether the list was applied shows
    // in every case.
    Control("label_MouseLed_SymmeText")->SetVisible(true);
    Control("Chk_MouseLed_SymnetryVal")->SetVisible(false);
    Control("gif_key")->SetBkImage("before.png");
    Control("gif_light")->SetBkImage("before.png");
    // A fresh view with only mode 7's list filled, shown straight through the window's paint
    // manager.
    LedModeView view;
    view.ledModeEnables[7] = c.fields;
    view.ShowModeControls(window.GetPaintManager(), 7);
    EXPECT_EQ(Shown("Chk_MouseLed_SymnetryVal"), c.applied);
    EXPECT_EQ(Shown("label_MouseLed_SymmeText"), !c.applied);
    EXPECT_EQ(Control("gif_key")->GetBkImage(), c.preview);
    EXPECT_EQ(Control("gif_light")->GetBkImage(), c.preview);
  }
}

TEST(LedModeSelectionTest, AModeSelectedByProgramGoesIntoTheRecordAndIsNeverWritten) {
  struct Case {
    const char* name;
    std::function<void(PageBench&)> before;
  };
  // Each case would stop a user's selection at a different point; a selection by program must
  // still reach the record, currentLedMode and the combo box without posting WM_DeviceWrite.
  for (const Case& c : {
           Case{"while a write runs", [](PageBench& b) { b.page.deviceBusy = true; }},
           Case{"its item hidden", [](PageBench& b) { b.Control("item_MouseLed_Mode6")->SetVisible(false); }},
           Case{"the combo box showing it already",
                [](PageBench& b) { b.page.SelectComboItemSilently(kLedModeComboName, 6); }},
       }) {
    SCOPED_TRACE(c.name);
    PageBench bench;
    bench.Start();
    c.before(bench);
    // Kept so the check below proves SelectLedMode leaves deviceBusy as each case set it.
    const bool busy = bench.page.deviceBusy;
    bench.page.SelectLedMode(6);
    bench.loop.PumpPending();
    EXPECT_EQ(bench.Record().ledModes[0][0].curselmode, 6);
    EXPECT_EQ(bench.page.currentLedMode, 6);
    EXPECT_EQ(bench.ControlAs<CComboUI>("btn_MouseLed_LedMode")->GetCurSel(), 6);
    EXPECT_EQ(bench.MessagesOf(WM_DeviceWrite), std::vector<BenchMessage>());
    EXPECT_EQ(bench.page.deviceBusy, busy) << "the write keeps the device";
    bench.page.deviceBusy = false;
  }
}

TEST_F(LightViewTest, AModeOutsideTheFourteenChangesNothing) {
  const MouseConfigRecord before = Record();
  // Both 14 and -1 lie outside modes 0 to 13; the record compares equal afterwards and the page
  // stays on mode 1.
  for (const int mode : {14, -1}) page.SelectLedMode(mode);
  EXPECT_TRUE(Record() == before);
  EXPECT_EQ(page.currentLedMode, 1);
  EXPECT_EQ(ComboItem(), 1);
}

}  // namespace
}  // namespace mousecfg
