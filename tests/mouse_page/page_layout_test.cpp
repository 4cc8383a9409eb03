// The mouse page's start-up and layouts: which key panel shows, the page's texts, the layout files
// of a device page (one read for its names only, a broken one said once) and the key highlighted
// after a load.
#include <gtest/gtest.h>

#include "mouse_page/page_bench.h"
#include "platform/dui/option.h"

namespace mousecfg {
namespace {

// Where "pos" put a control: its fixed place and size.
RECT PosOf(const CControlUI* control) {
  // A pos of {10, 20, 30, 40} is read as x, y, width and height, so this gives RECT{10, 20, 40,
  // 60}.
  const SIZE xy = control->GetFixedXY();
  return {xy.cx, xy.cy, xy.cx + control->GetFixedWidth(), xy.cy + control->GetFixedHeight()};
}

// Each test makes its own PageBench, because some must write the start-up setting or layouts
// around Start themselves.
class PageLayoutTest : public ::testing::Test {};

TEST_F(PageLayoutTest, OneSettingDecidesTheKeyPanelAndWhetherKeyZeroStartsHighlighted) {
  struct Case {
    const char* onlyOnePage;
    bool chooserPanel;
    bool keyZeroHighlighted;
  };
  // With "0" the chooser's panel stays hidden and no key is highlighted; with "1" the panel shows
  // and key 0 is highlighted; either way the current key is 0.
  for (const Case& c : {Case{"0", false, false}, Case{"1", true, true}}) {
    SCOPED_TRACE(c.onlyOnePage);
    PageBench bench;
    bench.Start(c.onlyOnePage);
    EXPECT_EQ(bench.Control("ver_mousekeysel")->IsOwnVisible(), c.chooserPanel);
    EXPECT_TRUE(bench.Control("ver_mousehid")->IsOwnVisible());
    auto* button = bench.ControlAs<COptionUI>("btn_MouseKey_Click0");
    auto* mark = bench.ControlAs<COptionUI>("btn_MouseKey_Mark0");
    EXPECT_EQ(button->IsSelected(), c.keyZeroHighlighted);
    EXPECT_EQ(mark->IsSelected(), c.keyZeroHighlighted);
    EXPECT_EQ(bench.page.selectedKeyControl, c.keyZeroHighlighted ? button : nullptr);
    EXPECT_EQ(bench.page.currentKey, 0);
    if (c.keyZeroHighlighted) {
      // A highlighted key uses the "on" mark image and white hot text.
      EXPECT_EQ(mark->GetHotImage(), "mark0_on.png");
      EXPECT_EQ(button->GetHotTextColor(), 0xFFFFFFFFu);
    }
  }
}

TEST_F(PageLayoutTest, TheTextsAreTakenByIdWithoutRegardToCaseTheLastPairWinning) {
  PageBench bench;
  MousePage& page = bench.page;
  // Ids match whatever their case: "MessageOK" and then "messageok" both set the OK text, and the
  // later "Fine" wins, also for the LED view; "NoSuchText" matches nothing and is dropped.
  page.languageTexts = {{"tip", "Hint"},           {"JSON WARN", "Broken layout"},
                        {"MessageOK", "Yes"},      {"messageok", "Fine"},
                        {"MessageCancel", "No"},   {"ImportErr", "Bad file"},
                        {"NoSuchText", "ignored"}, {"WireLessUnconnectTip2", "Not linked"}};
  // Called on an unstarted bench, so only the texts set above are taken.
  page.LoadMessageTexts();
  EXPECT_EQ(page.texts.tip, "Hint");
  EXPECT_EQ(page.texts.jsonWarn, "Broken layout");
  EXPECT_EQ(page.texts.ok, "Fine");
  EXPECT_EQ(page.texts.wirelessUnlinked2, "Not linked");
  EXPECT_EQ(page.ledModeView.importErrorText, "Bad file");
  EXPECT_EQ(page.ledModeView.okText, "Fine");
  EXPECT_EQ(page.ledModeView.cancelText, "No");
  EXPECT_EQ(page.texts.noDevice, MousePageTexts().noDevice) << "a text the language lacks stays as it was";
}

TEST_F(PageLayoutTest, TheDpiLayoutIsReadForItsNamesOnly) {
  PageBench bench;
  bench.Start();
  const fs::path positions = bench.PositionFolder();
  // mousekey.json places key 5; mouseadv.json names the colour button with a pos and a label
  // without one.
  ASSERT_TRUE(AtomicWriteFile(
      positions / "mousekey.json",
      PageLayoutJson("ver_mousekey",
                     {{{"type", "button"}, {"ctrlname", "btn_MouseKey_Click5"}, {"pos", {10, 20, 30, 40}}}})
          .dump(4)));
  ASSERT_TRUE(AtomicWriteFile(
      positions / "mouseadv.json",
      PageLayoutJson("ver_mouseadv",
                     {{{"type", "button"}, {"ctrlname", "btn_MouseAdv_Color2"}, {"pos", {10, 20, 30, 40}}},
                      {{"type", "label"}, {"ctrlname", "lab_MouseAdv_FireValue"}}})
          .dump(4)));
  // Taken before the load to show that the pos in mouseadv.json is not applied.
  const RECT before = PosOf(bench.Control("btn_MouseAdv_Color2"));
  const std::vector<std::string> names = bench.page.LoadLayout(bench.page.skinRoot + "/MouseVanta/MouseA");
  // The position files' names, then those of the chooser's own layout.
  std::vector<std::string> expected = {"btn_MouseKey_Click5", "btn_MouseAdv_Color2",
                                       "lab_MouseAdv_FireValue"};
  // Names from the position files come first, then those of the chooser's own layout.
  expected.insert(expected.end(), bench.page.keySelControls.begin(), bench.page.keySelControls.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(PosOf(bench.Control("btn_MouseKey_Click5")), (RECT{10, 20, 40, 60}));
  EXPECT_EQ(PosOf(bench.Control("btn_MouseAdv_Color2")), before);
  // No message box, since every file was readable.
  EXPECT_TRUE(bench.ui.ModalsShown().empty());
}

TEST_F(PageLayoutTest, ABrokenLayoutIsSaidOnceAndTheOthersAreApplied) {
  PageBench bench;
  bench.Start();
  const fs::path positions = bench.PositionFolder();
  // A truncated document that cannot be parsed.
  ASSERT_TRUE(AtomicWriteFile(positions / "mousekey.json", "{\"Containerinfo\": "));
  ASSERT_TRUE(AtomicWriteFile(
      positions / "mousekey2.json",
      PageLayoutJson("ver_mousekey2",
                     {{{"type", "button"}, {"ctrlname", "btn_MouseKey_Click7"}, {"pos", {1, 2, 3, 4}}}})
          .dump(4)));
  bench.page.LoadLayout(bench.page.skinRoot + "/MouseVanta/MouseA");
  // The broken file is reported with one message box, and the load goes on.
  EXPECT_EQ(bench.ui.ModalsShown(), std::vector<std::string>{"MsgWnd|msgwnd"});
  // Pos {1, 2, 3, 4} gives RECT{1, 2, 4, 6}, so the readable file was still applied.
  EXPECT_EQ(PosOf(bench.Control("btn_MouseKey_Click7")), (RECT{1, 2, 4, 6}));
  std::vector<std::string> expected = {"btn_MouseKey_Click7"};
  expected.insert(expected.end(), bench.page.keySelControls.begin(), bench.page.keySelControls.end());
  // Only the readable file's names are described, followed by the chooser's.
  EXPECT_EQ(bench.page.describedControls, expected);
}

TEST_F(PageLayoutTest, TheSampleDevicePageShowsTheKeysCaptionsOfTheCurrentProfile) {
  PageBench bench;
  bench.Start();
  EXPECT_TRUE(bench.ui.ModalsShown().empty()) << "the shipped layouts are read";
  // The record's first key map holds the captions that the key buttons show.
  const KeyMap& keys = bench.Record().keyMaps[0];
  for (int n = 0; n < kMaxKeys; ++n) {
    const std::string name = KeyButtonName(n);
    EXPECT_EQ(bench.Control(name)->GetText(), keys.at(name).text) << name;
  }
  // Makes sure the captions are not all the fresh default, so the loop above cannot pass
  // trivially.
  EXPECT_NE(keys.at(KeyButtonName(0)).text, kFreshKeyText);
}

}  // namespace
}  // namespace mousecfg
