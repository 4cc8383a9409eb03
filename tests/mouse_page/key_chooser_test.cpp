// The key-function chooser on the page bench: what it shows for a key, the choices it writes into
// the record and onto the mouse, the rule that keeps the last left button and the macros'
// bound-key counts.
#include "mouse_page/key_chooser_bench.h"

namespace mousecfg {
namespace {

// Each case rebinds key 3 and reopens the chooser; the final check of every case proves opening
// changes no macro's bound-key count.
TEST_F(KeyChooserTest, OpeningShowsTheTabAndChoiceOfTheKeysBinding) {
  const MacroGroup& office = store.Groups()[0];
  struct Case {
    const char* name;
    KeyEntry entry;
    int tab;
    std::string item;  // selected in the tab's list
    int group;         // selected in the drop lists
    int macro;
    std::string groupText;  // on the macro buttons
    std::string macroText;
    std::string field;  // the record field's text; "" leaves it as the skin has it
  };
  // A macro whose guids match no group opens tab 2 with no group selected (-1) and empty button
  // texts; code 256 + 9 also opens tab 2 with the field showing "F"; code 77 matches no tab and
  // falls back to tab 0 with nothing selected.
  const Case cases[] = {
      {"a macro no group holds", Binding(kMacro, "M:", "none", "none"), 2, "", -1, -1, "", "", ""},
      {"a macro of the store", Binding(kMacro, "M:", office.guid, office.macros[1].guid), 2, "", 0, 1,
       "Office", "Paste line", ""},
      {"a keyboard key", Binding(256 + 9), 2, "", -1, -1, "", "", "F"},
      {"a DPI function", Binding(6), 4, "ItemValue6_DpiLoop", -1, -1, "", "", ""},
      {"a code no tab lists", Binding(77), 0, "", -1, -1, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Key(3) = c.entry;
    ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
    EXPECT_EQ(ShownTab(), c.tab);
    EXPECT_EQ(ShownItem(), c.item);
    EXPECT_EQ(Selected("macrogrp_list_layout"), c.group);
    // The macro list's selection is only checked when a group is selected.
    if (c.group >= 0) {
      EXPECT_EQ(Selected("macro_list_layout"), c.macro);
    }
    EXPECT_EQ(Control("btn_MouseKey_MacroGroupVal")->GetText(), c.groupText);
    EXPECT_EQ(Control("btn_MouseKey_MacroVal")->GetText(), c.macroText);
    if (!c.field.empty()) {
      EXPECT_EQ(Control("SetRecordKey")->GetText(), c.field);
    }
    EXPECT_EQ(Count(0, 0) + Count(0, 1) + Count(1, 0), 0) << "opening counts nothing";
  }
}

// Each choice must show up in four places: the key's code, its text, its button's caption and,
// after Settle, the mouse's key 3.
TEST_F(KeyChooserTest, AChoiceIsWrittenIntoTheRecordOntoItsButtonAndToTheMouse) {
  struct Case {
    const char* tab;
    const char* item;
    KeyFunctionCode code;
    const char* caption;
  };
  for (const Case& c : {Case{"opt_MouseKey_DPI", "ItemValue6_DpiLoop", 6, "DPI Loop"},
                        Case{"opt_MouseKey_ShortCut", "ItemValue103_Copy", 103, "Copy"},
                        Case{"opt_MouseKey_Media", "ItemValue36_Mute", kMute, "Mute"}}) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
    ASSERT_TRUE(Choose(c.tab, c.item));
    EXPECT_EQ(Key(3).functionCode, c.code);
    EXPECT_EQ(Key(3).text, c.caption);
    EXPECT_EQ(Control(KeyButtonName(3))->GetText(), c.caption);
    ASSERT_TRUE(Settle());
    // Built-in macro codes reach the mouse as macros, so only the action type in the first element
    // is compared.
    if (IsBuiltinMacroCode(c.code)) {
      EXPECT_EQ(MouseKey(3)[0], kMacroActionType) << "a shortcut is one of the built-in macros";
    } else {
      EXPECT_EQ(MouseKey(3), FixedKeyAction(c.code));
    }
  }
}

TEST_F(KeyChooserTest, TheLastLeftButtonKeepsItsFunctionAndTheUserIsToldOnce) {
  // Key 0 is the only left button of the sample configuration.
  ASSERT_TRUE(ui.Click(window, KeyButtonName(0)));
  // Both a refused item click and a refused tab click leave tab 0 on left click, and each adds one
  // modal box.
  ASSERT_TRUE(ui.Click(window, "ItemValue3_RightClick"));
  EXPECT_EQ(ShownTab(), 0);
  EXPECT_EQ(ShownItem(), "ItemValue1_LeftClick");
  EXPECT_EQ(ui.ModalsShown().size(), 1u);
  ASSERT_TRUE(ui.Click(window, "opt_MouseKey_Media"));
  EXPECT_EQ(ShownTab(), 0);
  EXPECT_EQ(ShownItem(), "ItemValue1_LeftClick");
  EXPECT_EQ(ui.ModalsShown().size(), 2u) << "one box per click";
  EXPECT_EQ(Key(0).functionCode, kLeftButton);

  // With a second left button either may change.
  Key(1).functionCode = kLeftButton;
  ASSERT_TRUE(Choose("opt_MouseKey_Media", "ItemValue36_Mute"));
  EXPECT_EQ(Key(0).functionCode, kMute);
  EXPECT_EQ(ui.ModalsShown().size(), 2u);
}

TEST_F(KeyChooserTest, AKeyMadeTheLastLeftButtonInThisOpeningShowsTheLeftButtonWhenRefused) {
  // Key 0 is no longer a left button, so choosing left click below makes key 3 the last one and
  // the following Forward choice is refused.
  Key(0).functionCode = 3;  // no left button left: key 3 becomes the last one
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  ASSERT_TRUE(Choose("opt_MouseKey_Mouse", "ItemValue1_LeftClick"));
  ASSERT_TRUE(Choose("opt_MouseKey_Mouse", "ItemValue5_Forward"));
  EXPECT_EQ(Key(3).functionCode, kLeftButton);
  EXPECT_EQ(ShownTab(), 0);
  // The refusal shows the key's current left click, not the Backward it held when the chooser
  // opened.
  EXPECT_EQ(ShownItem(), "ItemValue1_LeftClick") << "not the function the key had at the opening";
}

TEST_F(KeyChooserTest, MacroCountsFollowTheKeyThroughOneOpening) {
  // Key 3 starts on group 1 macro 0 with a count of 1. Counts below are listed as (0,0), (0,1),
  // (1,0): choosing 0,0 gives (1,0,0), since the old macro drops to 0 and the new one rises to 1;
  // choosing 0,1 then moves the 1 to (0,1,0).
  BindMacro(3, 1, 0);
  store.Groups()[1].macros[0].boundKeyCount = 1;
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  ChooseMacro(0, 0);
  EXPECT_EQ(Key(3).functionCode, kMacro);
  EXPECT_EQ(Key(3).text, "M:Copy line");
  EXPECT_EQ(Key(3).grpGuid, store.Groups()[0].guid);
  EXPECT_EQ(Key(3).macGuid, store.Groups()[0].macros[0].guid);
  EXPECT_EQ((std::array{Count(0, 0), Count(0, 1), Count(1, 0)}), (std::array{1, 0, 0}));
  ChooseMacro(0, 1);
  EXPECT_EQ((std::array{Count(0, 0), Count(0, 1), Count(1, 0)}), (std::array{0, 1, 0}));
  ChooseMacro(0, 1);  // the macro the key holds: no count moves
  EXPECT_EQ((std::array{Count(0, 0), Count(0, 1), Count(1, 0)}), (std::array{0, 1, 0}));
  // A non-macro choice releases the held macro's count and clears both guids in the record.
  ASSERT_TRUE(Choose("opt_MouseKey_Mouse", "ItemValue5_Forward"));
  EXPECT_EQ((std::array{Count(0, 0), Count(0, 1), Count(1, 0)}), (std::array{0, 0, 0}));
  EXPECT_EQ(Key(3).grpGuid, "");
  EXPECT_EQ(Key(3).macGuid, "");
}

TEST_F(KeyChooserTest, AMacroDeletedAfterItsListWasFilledWritesNothing) {
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  ASSERT_TRUE(ui.Click(window, "opt_KBSet_Macro"));
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroGroupVal"));
  ClickListItem("macrogrp_list_layout", 0);
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroVal"));
  // Macro 1 of group 0 goes from the store after the list was filled, so the click lands on a
  // stale row; key 3 keeps kBackward and no count moves.
  ASSERT_TRUE(store.DeleteMacro(0, 1));
  ClickListItem("macro_list_layout", 1);
  EXPECT_EQ(Key(3).functionCode, kBackward);
  EXPECT_EQ(Count(0, 0), 0);
}

TEST_F(KeyChooserTest, OverBluetoothMacrosAndTheReportRateKeyAreNotOffered) {
  // With the Bluetooth link active the macro buttons are disabled and the report-rate item hidden;
  // setting it back and opening another key restores both, so the link is read on each opening.
  link.BleLinkActive = 1;
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  EXPECT_FALSE(Control("btn_MouseKey_MacroGroupVal")->IsEnabled());
  EXPECT_FALSE(Control("btn_MouseKey_MacroVal")->IsEnabled());
  EXPECT_FALSE(Control("ItemValue10_ReportRate")->IsOwnVisible());
  link.BleLinkActive = 0;
  ASSERT_TRUE(ui.Click(window, KeyButtonName(4)));
  EXPECT_TRUE(Control("btn_MouseKey_MacroGroupVal")->IsEnabled());
  EXPECT_TRUE(Control("ItemValue10_ReportRate")->IsOwnVisible());
}

// While the field captures, the capture installed earlier sees nothing and only the field's text
// changes; clicking another tab ends the capture and deselects the field, after which a press and
// release reach it again.
TEST_F(KeyChooserTest, WhileTheFieldCapturesOnlyItTakesKeysUntilAnotherTabIsClicked) {
  std::vector<UINT> reached;  // keys the rest of the program saw
  const KeyCaptureId behind = loop.InstallKeyCapture([&](const KeyEvent& key) {
    reached.push_back(key.scanCode);
    return false;
  });
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  ASSERT_TRUE(ui.Click(window, "SetRecordKey"));
  EXPECT_TRUE(chooser->HasKeyCapture());
  PressKey(kScanA);
  PressKey(kScanTab);
  EXPECT_EQ(Control("SetRecordKey")->GetText(), "Tab");
  EXPECT_TRUE(reached.empty());
  EXPECT_EQ(Key(3).functionCode, kBackward) << "only the field changes";
  ASSERT_TRUE(ui.Click(window, "opt_MouseKey_Media"));
  EXPECT_FALSE(chooser->HasKeyCapture());
  EXPECT_EQ(ShownTab(), 3);
  EXPECT_FALSE(FieldSelected());
  PressKey(kScanA);
  EXPECT_EQ(reached, (std::vector<UINT>{kScanA, kScanA})) << "pressed and released";
  loop.RemoveKeyCapture(behind);
}

}  // namespace
}  // namespace mousecfg
