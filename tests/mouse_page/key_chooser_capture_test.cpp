// The key-function chooser's record field and its key capture, and the main window's part in the
// chooser: start-up, the recorded-key message, presses beside its lists and its panel, activation,
// a profile switch.
#include "mouse_page/key_chooser_bench.h"
#include "ui/message_box/msg_wnd.h"

namespace mousecfg {
namespace {

// Each case builds a fresh bench, opens the chooser for key 3, starts the capture by selecting the
// record field, runs one way of leaving the chooser and then checks that the capture has ended and
// that a key press reaches a capture installed before the chooser's.
TEST(KeyChooserCaptureTest, TheCaptureEndsWheneverTheChooserStopsBeingShown) {
  struct Case {
    const char* name;
    std::function<void(PageBench&)> action;
    // Whether the chooser panel must end up hidden and ver_mousehid shown; the macro-page and
    // unplug cases check only the capture.
    bool panelHidden;
  };
  const Case cases[] = {
      {"apply", [](PageBench& b) { EXPECT_TRUE(b.ui.Click(b.window, "btn_MouseKey_Apply")); }, true},
      {"cancel", [](PageBench& b) { EXPECT_TRUE(b.ui.Click(b.window, "btn_MouseKey_Cancel")); }, true},
      {"another view", [](PageBench& b) { EXPECT_TRUE(b.ui.Click(b.window, "nav_MouseAdv")); }, true},
      {"a press beside the chooser",
       [](PageBench& b) {
         // Four pixels inside the page's top-left corner: a point on the page but away from the
         // chooser's panel.
         const RECT page = b.Control("ver_mousekeypage")->GetPos();
         b.PressAt({page.left + 4, page.top + 4});
       },
       true},
      {"the macro page",
       [](PageBench& b) {
         // A stand-alone option carrying the main window's button name; its click sent through the
         // paint manager reaches the window's notify handling as a click on that button would.
         COptionUI macroPage;  // the main window's button, outside the bench skin
         macroPage.SetName("btn_Mac");
         b.window.GetPaintManager().SendNotify(&macroPage, "click");
       },
       false},
      {"the mouse unplugged",
       [](PageBench& b) {
         // The queued device-change messages are pumped first, then the clock passes the settle
         // time so the unplug is acted on.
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
    // Returns false so it only records what it is given; it sees a key only when the chooser's
    // capture lets that key through.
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
    // One PressKey yields a press and a release, so two entries with the same scan code show both
    // events got through.
    EXPECT_EQ(reached, (std::vector<UINT>{kScanA, kScanA})) << "pressed and released";
    if (c.panelHidden) {
      EXPECT_FALSE(bench.Control("ver_mousekeysel")->IsOwnVisible());
      EXPECT_TRUE(bench.Control("ver_mousehid")->IsOwnVisible());
    }
    // Removed while the bench that installed it still exists.
    bench.loop.RemoveKeyCapture(behind);
  }
}

// The record field stays selected through every case; the window's messages are cleared first so
// each case compares only the WM_RecordKey its own event produced.
TEST_F(KeyChooserTest, EveryCapturedKeyEventGoesToTheMainWindowWithItsScanCode) {
  struct Case {
    const char* name;
    KeyEvent key;
    WPARAM sent;
  };
  // An extended key with a one-byte code gets 0xE0 before it (0x4D becomes 0xE04D); for the code
  // 0x21D a key-down sends 0xE01D, the low byte under the prefix, while the system key-down sends
  // 0x21D as it came.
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
    // The message is posted, so it is compared only after the pending messages are pumped.
    loop.PumpPending();
    EXPECT_EQ(MessagesOf(WM_RecordKey), (std::vector<BenchMessage>{{WM_RecordKey, c.sent, 0}}));
  }
}

// The captured key is confirmed into key 3's binding, and Settle waits until the mouse holds it as
// a fixed action.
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
  // Key 0 keeps the left-button code, and the refusal shows exactly one modal box.
  EXPECT_EQ(Key(0).functionCode, kLeftButton);
  EXPECT_EQ(ui.ModalsShown().size(), 1u);
}

// Started with "1", the chooser is visible with no click at all, on tab 0 with key 0's left-click
// item.
TEST(KeyChooserWindowTest, APageThatAlwaysShowsTheChooserOpensItForKeyZeroAtStart) {
  PageBench bench;
  bench.Start("1");
  EXPECT_TRUE(bench.Control("ver_mousekeysel")->IsOwnVisible());
  EXPECT_EQ(bench.ShownTab(), 0);
  EXPECT_EQ(bench.ShownItem(), "ItemValue1_LeftClick");
}

// The message is sent straight to the window with no capture running; its wParam alone decides the
// field's text.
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
    // Integer midpoint of a rectangle, used as the press point.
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
    // The button is held down so the list's visibility is checked after the press alone; the
    // release follows after the check.
    PressAt(c.where(*this), /*release=*/false);
    EXPECT_EQ(Control("macrogrp_list_layout")->IsVisible(), c.listsStay);
    // The release is posted and pumped so the next case begins with the button up.
    window.PostMessage(WM_LBUTTONUP, 0, 0);
    loop.PumpPending();
  }
  // The macro list is longer than its two macros: a press below them is a press on the list.
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroGroupVal"));
  ClickListItem("macrogrp_list_layout", 0);
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroVal"));
  const RECT list = Control("macro_list_layout")->GetPos();
  // Four pixels above the list's bottom edge, below its two rows but still inside the list.
  PressAt({list.left + 4, list.bottom - 4});
  EXPECT_TRUE(Control("macro_list_layout")->IsVisible());
}

TEST(KeyChooserWindowTest, APressOnThePageBesideTheChooserClosesItAndUnchecksTheKeysUnlessABoxIsKept) {
  // Without a kept box the press closes the chooser and unchecks key 3's button and mark; with
  // one, all of them stay as they were.
  for (const bool boxKept : {false, true}) {
    SCOPED_TRACE(boxKept ? "a device-state box is kept" : "no box");
    PageBench bench;
    bench.Start();
    ASSERT_TRUE(bench.ui.Click(bench.window, KeyButtonName(3)));
    if (boxKept) {
      // Opening a device-state box and storing it as the window's kept box is the only difference
      // between the two runs.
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
    // The box is closed if still open and the close is pumped before the bench goes away.
    if (CMsgWnd* box = bench.window.keptMessageBox.get()) box->Close();
    bench.loop.PumpPending();
  }
}

TEST(KeyChooserWindowTest, ActivatingTheWindowKeepsTheWarningAwayUntilTheNextClick) {
  for (const bool activated : {false, true}) {
    SCOPED_TRACE(activated ? "activated" : "not activated");
    PageBench bench;
    bench.Start();
    // Key 0 is the sample's only left button, so choosing item 3 in the mouse list for it is
    // refused and the chooser shows left click again.
    ASSERT_TRUE(bench.ui.Click(bench.window, KeyButtonName(0)));  // the only left button
    // WM_MOUSEACTIVATE before the selection suppresses the refusal's modal box for that one
    // selection; the count expected below is 0 instead of 1.
    if (activated) bench.window.SendMessage(WM_MOUSEACTIVATE, 0, 0);
    bench.ControlAs<CListUI>("list_MouseKey_Mouse")->SelectItem(3);
    bench.loop.PumpPending();
    EXPECT_EQ(bench.ShownItem(), "ItemValue1_LeftClick");
    EXPECT_EQ(bench.ui.ModalsShown().size(), activated ? 0u : 1u);
  }
}

// Profile 1's key 3 is rebound before opening; opening shows profile 0's Backward, and the profile
// switch re-shows the chooser on tab 3 with Mute.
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
