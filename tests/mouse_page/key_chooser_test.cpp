// The key-function chooser on the page bench: what it shows for a key, the choices it writes into
// the record and onto the mouse, the rule that keeps the last left button, the macros' bound-key
// counts, and the record field that takes a keyboard key.
#include <gtest/gtest.h>

#include "device/image/key_action.h"
#include "mouse_page/page_bench.h"
#include "platform/dui/option.h"
#include "ui/message_box/msg_wnd.h"

namespace mousecfg {
namespace {

constexpr KeyFunctionCode kLeftButton = 1;
constexpr KeyFunctionCode kBackward = 4;  // key 3 of the sample configuration
constexpr KeyFunctionCode kMute = 36;
constexpr KeyFunctionCode kMacro = 120;
constexpr UINT kScanA = 0x1E;
constexpr UINT kScanTab = 0x0F;

class KeyChooserTest : public PageTest {
 protected:
  KeyChooserTest() {
    AddTwoMacroGroups();
    Start();
  }

  KeyEntry& Key(int key, int profile = 0) {
    return Record().keyMaps[static_cast<size_t>(profile)].at(KeyButtonName(key));
  }
  // Binds key to macro `macro` of group `group` as a saved configuration would.
  void BindMacro(int key, int group, int macro) {
    const MacroGroup& g = store.Groups()[static_cast<size_t>(group)];
    Key(key) = Binding(kMacro, "M:", g.guid, g.macros[static_cast<size_t>(macro)].guid);
  }
  int Count(int group, int macro) {
    return store.Groups()[static_cast<size_t>(group)].macros[static_cast<size_t>(macro)].boundKeyCount;
  }
  int Selected(std::string_view list) { return ControlAs<CListUI>(list)->GetCurSel(); }
  bool FieldSelected() { return ControlAs<COptionUI>("SetRecordKey")->IsSelected(); }
  // Opens the macro tab's drop lists and picks group g, then macro m.
  void ChooseMacro(int group, int macro) {
    ASSERT_TRUE(ui.Click(window, "opt_KBSet_Macro"));
    ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroGroupVal"));
    ClickListItem("macrogrp_list_layout", group);
    ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroVal"));
    ClickListItem("macro_list_layout", macro);
  }
  // The key the mouse holds for a key position of its active profile.
  SimKeyAction MouseKey(int key) {
    return mouse.State().ActiveProfile().keyActions[static_cast<size_t>(key)];
  }
  void PressKey(UINT scanCode) { ui.PressKey(0, scanCode); }
};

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
  Key(0).functionCode = 3;  // no left button left: key 3 becomes the last one
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  ASSERT_TRUE(Choose("opt_MouseKey_Mouse", "ItemValue1_LeftClick"));
  ASSERT_TRUE(Choose("opt_MouseKey_Mouse", "ItemValue5_Forward"));
  EXPECT_EQ(Key(3).functionCode, kLeftButton);
  EXPECT_EQ(ShownTab(), 0);
  EXPECT_EQ(ShownItem(), "ItemValue1_LeftClick") << "not the function the key had at the opening";
}

TEST_F(KeyChooserTest, MacroCountsFollowTheKeyThroughOneOpening) {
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
  ASSERT_TRUE(store.DeleteMacro(0, 1));
  ClickListItem("macro_list_layout", 1);
  EXPECT_EQ(Key(3).functionCode, kBackward);
  EXPECT_EQ(Count(0, 0), 0);
}

TEST_F(KeyChooserTest, OverBluetoothMacrosAndTheReportRateKeyAreNotOffered) {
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

TEST(KeyChooserCaptureTest, TheCaptureEndsWheneverTheChooserStopsBeingShown) {
  struct Case {
    const char* name;
    std::function<void(PageBench&)> action;
    bool panelHidden;
  };
  const Case cases[] = {
      {"apply", [](PageBench& b) { EXPECT_TRUE(b.ui.Click(b.window, "btn_MouseKey_Apply")); }, true},
      {"cancel", [](PageBench& b) { EXPECT_TRUE(b.ui.Click(b.window, "btn_MouseKey_Cancel")); }, true},
      {"another view", [](PageBench& b) { EXPECT_TRUE(b.ui.Click(b.window, "nav_MouseAdv")); }, true},
      {"a press beside the chooser",
       [](PageBench& b) {
         const RECT page = b.Control("ver_mousekeypage")->GetPos();
         b.PressAt({page.left + 4, page.top + 4});
       },
       true},
      {"the macro page",
       [](PageBench& b) {
         COptionUI macroPage;  // the main window's button, outside the bench skin
         macroPage.SetName("btn_Mac");
         b.window.GetPaintManager().SendNotify(&macroPage, "click");
       },
       false},
      {"the mouse unplugged",
       [](PageBench& b) {
         b.app.UnplugCable();
         b.loop.PumpPending();
         b.app.Advance(kDeviceChangeSettleTime);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBench bench;
    bench.Start();
    std::vector<UINT> reached;  // keys the rest of the program saw
    const KeyCaptureId behind = bench.loop.InstallKeyCapture([&](const KeyEvent& key) {
      reached.push_back(key.scanCode);
      return false;
    });
    ASSERT_TRUE(bench.ui.Click(bench.window, KeyButtonName(3)));
    ASSERT_TRUE(bench.ui.Click(bench.window, "SetRecordKey"));
    ASSERT_TRUE(bench.chooser->HasKeyCapture());
    c.action(bench);
    EXPECT_FALSE(bench.chooser->HasKeyCapture());
    bench.ui.PressKey(0, kScanA);
    EXPECT_EQ(reached, (std::vector<UINT>{kScanA, kScanA})) << "pressed and released";
    if (c.panelHidden) {
      EXPECT_FALSE(bench.Control("ver_mousekeysel")->IsOwnVisible());
      EXPECT_TRUE(bench.Control("ver_mousehid")->IsOwnVisible());
    }
    bench.loop.RemoveKeyCapture(behind);
  }
}

TEST_F(KeyChooserTest, EveryCapturedKeyEventGoesToTheMainWindowWithItsScanCode) {
  struct Case {
    const char* name;
    KeyEvent key;
    WPARAM sent;
  };
  const Case cases[] = {
      {"a key press", {WM_KEYDOWN, 0, kScanA, false}, kScanA},
      {"its release", {WM_KEYUP, 0, kScanA, false}, kScanA},
      {"an extended key", {WM_KEYDOWN, 0, 0x4D, true}, 0xE04D},
      {"an extended system key of a long code", {WM_SYSKEYDOWN, 0, 0x21D, true}, 0x21D},
      {"the same as a plain key", {WM_KEYDOWN, 0, 0x21D, true}, 0xE01D},
  };
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  ASSERT_TRUE(ui.Click(window, "SetRecordKey"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.messages.clear();
    loop.DeliverKeyEvent(c.key);
    loop.PumpPending();
    EXPECT_EQ(MessagesOf(WM_RecordKey), (std::vector<BenchMessage>{{WM_RecordKey, c.sent, 0}}));
  }
}

TEST_F(KeyChooserTest, ACapturedKeyBecomesTheKeysBindingWithUseKey) {
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  ASSERT_TRUE(ui.Click(window, "SetRecordKey"));
  PressKey(kScanTab);
  ASSERT_TRUE(ui.Click(window, "BtnRecordConfirm"));
  EXPECT_FALSE(chooser->HasKeyCapture());
  EXPECT_EQ(Key(3).functionCode, 299);
  EXPECT_EQ(Key(3).text, "Tab");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MouseKey(3), FixedKeyAction(299));

  // The last left button refuses it.
  ASSERT_TRUE(ui.Click(window, KeyButtonName(0)));
  ASSERT_TRUE(ui.Click(window, "SetRecordKey"));
  PressKey(kScanTab);
  ASSERT_TRUE(ui.Click(window, "BtnRecordConfirm"));
  EXPECT_EQ(Key(0).functionCode, kLeftButton);
  EXPECT_EQ(ui.ModalsShown().size(), 1u);
}

// --- The main window's part ---

TEST(KeyChooserWindowTest, APageThatAlwaysShowsTheChooserOpensItForKeyZeroAtStart) {
  PageBench bench;
  bench.Start("1");
  EXPECT_TRUE(bench.Control("ver_mousekeysel")->IsOwnVisible());
  EXPECT_EQ(bench.ShownTab(), 0);
  EXPECT_EQ(bench.ShownItem(), "ItemValue1_LeftClick");
}

TEST_F(KeyChooserTest, ARecordedKeyMessageShowsTheKeyInTheField) {
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  window.SendMessage(WM_RecordKey, 0x21, 0);
  EXPECT_EQ(Control("SetRecordKey")->GetText(), "F");
}

TEST_F(KeyChooserTest, APressAwayFromTheDropListsClosesThem) {
  struct Case {
    const char* name;
    std::function<POINT(KeyChooserTest&)> where;
    bool listsStay;
  };
  // A press on one of its items chooses the item, which closes the list too.
  const auto centre = [](const RECT& rc) {
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  };
  const Case cases[] = {
      {"its scroll bar",
       [&](KeyChooserTest& t) {
         return centre(t.ControlAs<CListUI>("macrogrp_list_layout")->GetVerticalScrollBar()->GetPos());
       },
       true},
      {"the record field", [&](KeyChooserTest& t) { return centre(t.Control("SetRecordKey")->GetPos()); },
       false},
  };
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  ASSERT_TRUE(ui.Click(window, "opt_KBSet_Macro"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroGroupVal"));
    ASSERT_TRUE(Control("macrogrp_list_layout")->IsVisible());
    window.GetPaintManager().NeedUpdate();
    PressAt(c.where(*this), /*release=*/false);
    EXPECT_EQ(Control("macrogrp_list_layout")->IsVisible(), c.listsStay);
    window.PostMessage(WM_LBUTTONUP, 0, 0);
    loop.PumpPending();
  }
  // The macro list is longer than its two macros: a press below them is a press on the list.
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroGroupVal"));
  ClickListItem("macrogrp_list_layout", 0);
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroVal"));
  const RECT list = Control("macro_list_layout")->GetPos();
  PressAt({list.left + 4, list.bottom - 4});
  EXPECT_TRUE(Control("macro_list_layout")->IsVisible());
}

TEST(KeyChooserWindowTest, APressOnThePageBesideTheChooserClosesItAndUnchecksTheKeysUnlessABoxIsKept) {
  for (const bool boxKept : {false, true}) {
    SCOPED_TRACE(boxKept ? "a device-state box is kept" : "no box");
    PageBench bench;
    bench.Start();
    ASSERT_TRUE(bench.ui.Click(bench.window, KeyButtonName(3)));
    if (boxKept) {
      bench.window.keptMessageBox = WindowRef<CMsgWnd>(CMsgWnd::Open(
          bench.window.GetHWND(), {MessageBoxSkin::Msg3, DeviceMessageKind::kNoDevice}, WS_POPUP, 0));
      ASSERT_NE(bench.window.keptMessageBox.get(), nullptr);
    }
    const RECT page = bench.Control("ver_mousekeypage")->GetPos();
    bench.PressAt({page.left + 4, page.top + 4});
    EXPECT_EQ(bench.Control("ver_mousekeysel")->IsOwnVisible(), boxKept);
    EXPECT_EQ(bench.Control("ver_mousehid")->IsOwnVisible(), !boxKept);
    EXPECT_EQ(bench.ControlAs<COptionUI>(KeyButtonName(3))->IsSelected(), boxKept);
    EXPECT_EQ(bench.ControlAs<COptionUI>("btn_MouseKey_Mark3")->IsSelected(), boxKept);
    if (CMsgWnd* box = bench.window.keptMessageBox.get()) box->Close();
    bench.loop.PumpPending();
  }
}

TEST(KeyChooserWindowTest, ActivatingTheWindowKeepsTheWarningAwayUntilTheNextClick) {
  for (const bool activated : {false, true}) {
    SCOPED_TRACE(activated ? "activated" : "not activated");
    PageBench bench;
    bench.Start();
    ASSERT_TRUE(bench.ui.Click(bench.window, KeyButtonName(0)));  // the only left button
    if (activated) bench.window.SendMessage(WM_MOUSEACTIVATE, 0, 0);
    bench.ControlAs<CListUI>("list_MouseKey_Mouse")->SelectItem(3);
    bench.loop.PumpPending();
    EXPECT_EQ(bench.ShownItem(), "ItemValue1_LeftClick");
    EXPECT_EQ(bench.ui.ModalsShown().size(), activated ? 0u : 1u);
  }
}

TEST_F(KeyChooserTest, AProfileSwitchShowsTheNewProfilesBinding) {
  Key(3, 1) = Binding(kMute, "Mute");
  ASSERT_TRUE(ui.Click(window, KeyButtonName(3)));
  EXPECT_EQ(ShownItem(), "ItemValue4_Backward");
  ASSERT_TRUE(ui.ChooseComboItem(window, "btn_Mouse_SelProfile", 1));
  EXPECT_EQ(ShownTab(), 3);
  EXPECT_EQ(ShownItem(), "ItemValue36_Mute");
}

}  // namespace
}  // namespace mousecfg
