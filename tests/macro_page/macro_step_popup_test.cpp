// The step popup opened from the macro page: filling it from a step, the limits of its edits, the
// key capture, and the step it gives back written into the shown macro and its saved document.
#include "macro_page/macro_page_bench.h"
#include "pages/macro/pop_macro_set_wnd.h"
#include "platform/dui/list.h"
#include "platform/dui/resource_manager.h"
#include "platform/keyboard/keyboard_layout.h"

namespace mousecfg {
namespace {

// Ctrl's virtual-key code, so the capture test can hold Ctrl around the C key.
constexpr UINT VK_CONTROL = 0x11;

// The sample macro "Jump" (group 0, macro 0): A down, A up, B down, B up, 50 ms each.
class MacroStepPopupTest : public MacroPageTest {
 protected:
  // Points the page's openStepPopup hook at the page's own OpenStepPopup, so insert and modify
  // actions open the real popup window. It then selects the sample macro so its four step rows are
  // listed. Each test that drives the popup through the UI calls this first.
  void StartWithPopup() {
    Start();
    Page().openStepPopup = [this](const MacroStepEntry& step, MacroStepEditMode mode) {
      Page().OpenStepPopup(step, mode);
    };
    SelectMacro(0, 0);
  }
  // A reference dynamic_cast throws std::bad_cast when the modal window is not a CPopMacroSetWnd,
  // so a wrong window fails the test instead of being misread.
  static CPopMacroSetWnd& Popup(WindowImplBase& window) { return dynamic_cast<CPopMacroSetWnd&>(window); }
  // The helpers below use the control found here directly, so every name passed must exist in the
  // popup's skin.
  static CControlUI* In(WindowImplBase& window, std::string_view name) {
    return window.GetPaintManager().FindControl(name);
  }
  static std::string TextIn(WindowImplBase& window, std::string_view name) {
    return In(window, name)->GetText();
  }
  static bool CheckedIn(WindowImplBase& window, std::string_view name) {
    // The named control must be a COptionUI. The key button is one, and its checked state follows
    // whether capture is on.
    return dynamic_cast<COptionUI*>(In(window, name))->IsSelected();
  }
  static int ListIndexIn(WindowImplBase& window, std::string_view name) {
    // The named control must be a CComboUI; the result is the index of its chosen item.
    return dynamic_cast<CComboUI*>(In(window, name))->GetCurSel();
  }
  // The insert menu: where ("opt_InsertBefor" or "opt_InsertAfter") and which item.
  void Insert(std::string_view where, std::string_view item) {
    // The position option must be clicked before the item, because the item click is what inserts
    // and opens the popup. Any OnModal handler must therefore be queued before this call.
    ASSERT_TRUE(ui.Click(Window(), "btn_Macro_InsertKey"));
    WindowImplBase* menu = OpenMenu();
    // A failing ASSERT here returns only from this helper, not from the test; the failure is still
    // recorded.
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ui.Click(*menu, where));
    ASSERT_TRUE(ui.Click(*menu, item));
  }
  void Modify(int row) {
    // Clicks the centre of the row's "modify" sub-control, not the row itself; this opens the
    // popup in edit mode for that step. The row must exist.
    CControlUI* line = Steps().GetItemAt(row);
    ClickAt(Centre(line->GetManager()->FindSubControlByName(line, "modify")->GetPos()));
  }
  void ApplyAsItIs() {
    // Queues a handler that accepts the popup unchanged. It must come before the Insert or Modify
    // that opens the popup.
    ui.OnModal([this](WindowImplBase& popup) { ASSERT_TRUE(ui.Click(popup, "btn_Motify_Apply")); });
  }
  Json SavedMacro(int group = 0, int macro = 0) {
    // Finds the macro by group and macro index in the document, never by name.
    return Document()["MacroGrpInfo"][group]["MacroInfo"][macro]["macData"];
  }
  // Collects only the first count entries of a per-step array such as macVal, macSta or macDly.
  // count must not exceed the saved step count, and get<int>() throws on a non-number.
  std::vector<int> Saved(const char* field, int count) {
    const Json data = SavedMacro();
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(data[field][i].get<int>());
    return values;
  }
  bool PopupOpen() {
    // Looks the popup up by window class; kNoWindow means no popup window is left.
    return WindowRegistry::FindWindow(std::string_view("CPopMacroSetWnd"), std::nullopt) != kNoWindow;
  }
};

// The handler runs while the popup is modal, so its checks and typing finish before Insert
// returns; seen carries the edit texts out to be checked afterwards.
TEST_F(MacroStepPopupTest, TheMoveItemOpensALeftDownMoveAndTheEditsKeepTheirLimits) {
  StartWithPopup();
  std::vector<std::string> seen;
  ui.OnModal([&](WindowImplBase& popup) {
    EXPECT_EQ(popup.GetTitle(), kStepPopupTitle);
    EXPECT_EQ(TextIn(popup, "lab_Motify_Title"), "Insert step");
    EXPECT_EQ(TextIn(popup, "lab_Motify_TypeName"), "Pointer move");
    // The step-type list sits at index 2 and is disabled, so a step inserted from the move item
    // cannot be turned into another type here.
    EXPECT_EQ(ListIndexIn(popup, "btn_Modify_ListKeyType"), 2);
    EXPECT_FALSE(In(popup, "btn_Modify_ListKeyType")->IsEnabled());
    EXPECT_EQ(ListIndexIn(popup, "btn_Motify_XYType"), 1);
    EXPECT_TRUE(In(popup, "Layout_Motify_XYValue")->IsVisible());
    EXPECT_FALSE(In(popup, "chk_Modify_KeyboardValue")->IsVisible());
    EXPECT_FALSE(In(popup, "btn_Motify_Status")->IsVisible());
    EXPECT_FALSE(CheckedIn(popup, "chk_Motify_XDirect"));
    EXPECT_FALSE(CheckedIn(popup, "chk_Motify_YDirect"));
    EXPECT_EQ(TextIn(popup, "edit_Motify_Xvalue"), "0");
    EXPECT_EQ(TextIn(popup, "edit_Motify_Yvalue"), "1");
    EXPECT_EQ(TextIn(popup, "edit_Motify_Delay"), "10");
    // Each typing replaces the edit's text. A delay of 70000 is held to 50000, an X distance of
    // 70000 to 65535, and 0070 loses its leading zeros to become 70.
    for (const auto& [edit, typed] : {std::pair{"edit_Motify_Delay", "70000"},
                                      {"edit_Motify_Xvalue", "70000"},
                                      {"edit_Motify_Delay", "0070"}}) {
      EXPECT_TRUE(ui.TypeText(popup, edit, typed));
      seen.push_back(TextIn(popup, edit));
    }
    ASSERT_TRUE(ui.Click(popup, "btn_Motify_Apply"));
  });
  // No step row is chosen after SelectMacro, so even "after" puts the new move first. The sample's
  // first step, code 4 with delay 50, therefore shifts to index 1.
  Insert("opt_InsertAfter", "menu_Macro_InsertXY");
  EXPECT_EQ(seen, (std::vector<std::string>{"50000", "65535", "70"}));
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(Saved("macVal", 2), (std::vector<int>{MacroStepCode::StepMove, 4}));
  EXPECT_EQ(Saved("macSta", 2), (std::vector<int>{MacroStepState::MoveLeftDown, 1}));
  EXPECT_EQ(Saved("macDly", 2), (std::vector<int>{70, 50}));
  // extVal[0] holds the move's X and Y distances: the clamped 65535 and the shown 1.
  EXPECT_EQ(SavedMacro()["extVal"][0], Json::array({65535, 1}));
  // The row text pairs each direction of the left-down state with its distance.
  EXPECT_EQ(StepTexts("key").front(), "[←]:65535,[↓]:1");
}

TEST_F(MacroStepPopupTest, ACapturedKeyIsTheLastKeyPressedAndEnterAppliesOnlyWhenNotCapturing) {
  StartWithPopup();
  // A snapshot, taken at one moment, of the popup's pending step code and text and of the key
  // button's caption.
  struct Seen {
    int code;
    std::string text;
    std::string button;
  };
  std::vector<Seen> seen;
  bool openAfterCapturedEnter = false;
  ui.OnModal([&](WindowImplBase& popup) {
    EXPECT_EQ(TextIn(popup, "lab_Motify_Title"), "Edit step");
    EXPECT_EQ(TextIn(popup, "chk_Modify_KeyboardValue"), "A");
    // Clicking the key button starts capture: the option turns checked and key events go to the
    // capture.
    ASSERT_TRUE(ui.Click(popup, "chk_Modify_KeyboardValue"));
    EXPECT_TRUE(Popup(popup).IsCapturing());
    EXPECT_TRUE(CheckedIn(popup, "chk_Modify_KeyboardValue"));
    const auto note = [&] {
      seen.push_back(
          {Popup(popup).Step().code, Popup(popup).Step().text, TextIn(popup, "chk_Modify_KeyboardValue")});
    };
    // A full Ctrl+C chord with both releases. The step keeps the last key pressed, C, not Ctrl.
    for (const KeyEvent& key : {Down(VK_CONTROL, 0x1D), Down('C', 0x2E), Up('C', 0x2E), Up(VK_CONTROL, 0x1D)})
      ui.SendKeyEvent(key);
    note();
    ui.PressKey(VK_TAB, 0x0F);
    note();
    // Enter pressed while capturing is taken as the captured key (code 40 in seen[2]) and does not
    // apply, so the popup stays open.
    ui.PressEnter();
    note();
    openAfterCapturedEnter = popup.IsWindow();
    // Clicking the checked button again ends capture; only after that does Enter apply and close
    // the popup.
    ASSERT_TRUE(ui.Click(popup, "chk_Modify_KeyboardValue"));  // the capture ends
    EXPECT_FALSE(app.loop.HasKeyCapture());
    ui.PressEnter();
  });
  Modify(0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].code, 6);
  EXPECT_EQ(seen[0].text, "C");
  EXPECT_EQ(seen[0].button, "C");
  EXPECT_EQ(seen[1].code, 43);
  EXPECT_EQ(seen[1].text, "Tab");
  EXPECT_EQ(seen[1].button, "Tab");
  EXPECT_EQ(seen[2].code, 40);
  EXPECT_TRUE(openAfterCapturedEnter);
  EXPECT_FALSE(PopupOpen());
  EXPECT_FALSE(app.loop.HasKeyCapture());
  // Only the first step's code changes, to the captured 40. Its state and the other three steps
  // keep their loaded values.
  EXPECT_EQ(Saved("macVal", 4), (std::vector<int>{40, 4, 5, 5}));
  EXPECT_EQ(Saved("macSta", 4), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(StepTexts("key").front(), seen[2].text);
  // The page's in-memory step list agrees with the saved document.
  EXPECT_EQ(Page().stepEntries.front().code, 40);
}

TEST_F(MacroStepPopupTest, AClickOnTheDelayEditEndsTheCaptureAndTheKeysReachTheEdit) {
  StartWithPopup();
  ui.OnModal([&](WindowImplBase& popup) {
    ASSERT_TRUE(ui.Click(popup, "chk_Modify_KeyboardValue"));
    // Here the click that focuses the delay edit ends capture, so "75" reaches the edit instead of
    // becoming the key. The button still shows B, the key of row 2.
    ASSERT_TRUE(ui.TypeText(popup, "edit_Motify_Delay", "75"));
    EXPECT_FALSE(Popup(popup).IsCapturing());
    EXPECT_FALSE(CheckedIn(popup, "chk_Modify_KeyboardValue"));
    EXPECT_EQ(TextIn(popup, "edit_Motify_Delay"), "75");
    EXPECT_EQ(TextIn(popup, "chk_Modify_KeyboardValue"), "B");
    ASSERT_TRUE(ui.Click(popup, "btn_Motify_Apply"));
  });
  // Row 2 is the sample's third step, B down.
  Modify(2);
  // The codes stay as loaded, 4 for A and 5 for B. Only row 2's delay changes, from 50 to 75.
  EXPECT_EQ(Saved("macVal", 4), (std::vector<int>{4, 4, 5, 5}));
  EXPECT_EQ(Saved("macDly", 4), (std::vector<int>{50, 50, 75, 50}));
  EXPECT_EQ(StepTexts("delay")[2], "75 ms");
}

// Types 'a' where the US layout types 'q'.
class SwappedLayout : public KeyboardLayout {
 public:
  // Every scan code except 0x10 falls back to a fresh US layout, so only that one key differs.
  std::optional<char16_t> CharacterOf(uint32_t scanCode) const override {
    if (scanCode == 0x10) return u'a';
    return UsKeyboardLayout().CharacterOf(scanCode);
  }
};

TEST_F(MacroStepPopupTest, ALayoutChangeRenamesTheKeyButtonAndKeepsTheStepText) {
  StartWithPopup();
  std::string button;
  ui.OnModal([&](WindowImplBase& popup) {
    ASSERT_TRUE(ui.Click(popup, "chk_Modify_KeyboardValue"));
    // Q is captured under the US layout before the swapped layout is put in place for the rest of
    // the handler.
    ui.PressKey('Q', 0x10);
    const SwappedLayout layout;
    const ScopedKeyboardLayout scope(layout);
    // The language-change message is handled only once the queue is pumped, so the button is read
    // after Pump.
    popup.PostMessage(WM_INPUTLANGCHANGE);
    ui.Pump();
    button = TextIn(popup, "chk_Modify_KeyboardValue");
    EXPECT_EQ(Popup(popup).Step().text, "Q");
    ASSERT_TRUE(ui.Click(popup, "btn_Motify_Cancel"));
  });
  Modify(0);
  // The button is relabelled from the new layout, where the same scan code gives 'a'. The step
  // text stays "Q".
  EXPECT_EQ(button, "A");
  EXPECT_EQ(Saved("macVal", 1), (std::vector<int>{4}));  // cancelled: nothing changed
}

TEST_F(MacroStepPopupTest, AStepGoesBeforeOrAfterTheSelectedRowOrFirstAndItsRowIsSelected) {
  // where is the menu option, selected is the row chosen before inserting, and position is the
  // index the new step must take among the sample's four steps.
  struct Case {
    const char* where;
    int selected;  // -1: none
    int position;
  };
  for (const Case& c : {Case{"opt_InsertBefor", 2, 2}, Case{"opt_InsertAfter", 2, 3},
                        Case{"opt_InsertAfter", -1, 0}, Case{"opt_InsertBefor", -1, 0}}) {
    SCOPED_TRACE(std::string(c.where) + " " + std::to_string(c.selected));
    // Each case gets a fresh bench, so every insert starts from the same four steps and the counts
    // can expect 5.
    MacroPageBench bench;
    bench.Start();
    bench.Page().openStepPopup = [&](const MacroStepEntry& step, MacroStepEditMode mode) {
      bench.Page().OpenStepPopup(step, mode);
    };
    bench.SelectMacro(0, 0);
    if (c.selected >= 0) bench.Steps().SelectItem(c.selected);
    // The handler must be queued before the menu click that opens the popup.
    bench.ui.OnModal([&](WindowImplBase& popup) { ASSERT_TRUE(bench.ui.Click(popup, "btn_Motify_Apply")); });
    ASSERT_TRUE(bench.ui.Click(bench.Window(), "btn_Macro_InsertKey"));
    WindowImplBase* menu = bench.OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(bench.ui.Click(*menu, c.where));
    ASSERT_TRUE(bench.ui.Click(*menu, "menu_Macro_InsertMouse"));
    const Json saved = bench.Document()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"];
    EXPECT_EQ(saved["num"], 5);
    EXPECT_EQ(saved["macVal"][c.position], MacroStepCode::StepLeftButton);
    EXPECT_EQ(bench.Steps().GetCount(), 5);
    EXPECT_EQ(bench.Steps().GetCurSel(), c.position);
    EXPECT_EQ(bench.StepTexts("key")[static_cast<size_t>(c.position)], "Left Click");
  }
}

TEST_F(MacroStepPopupTest, ChangingAKeyStepKeepsTheMoveCountAndInsertingAMoveRaisesIt) {
  StartWithPopup();
  // Applying key step row 1 unchanged must leave numXY at 0. Only the inserted move raises numXY
  // to 1, and num to 5.
  ApplyAsItIs();
  Modify(1);
  EXPECT_EQ(SavedMacro()["numXY"], 0);
  ApplyAsItIs();
  Insert("opt_InsertAfter", "menu_Macro_InsertXY");
  EXPECT_EQ(SavedMacro()["numXY"], 1);
  EXPECT_EQ(SavedMacro()["num"], 5);
}

TEST_F(MacroStepPopupTest, AChangeOverTheBudgetIsKeptAndSaidAndALockedStoreTakesNoInsert) {
  StartWithPopup();
  MacroRecord& body = Store().CurrentMacro().body;
  while (!MacroExceedsDeviceBudget(body)) InsertRecordStep(body, 4, {4, MacroStepState::KeyDown, 50000});
  ui.OnModal([&](WindowImplBase& popup) {
    ASSERT_TRUE(ui.TypeText(popup, "edit_Motify_Delay", "30"));
    ASSERT_TRUE(ui.Click(popup, "btn_Motify_Apply"));
  });
  // Although the macro is over budget, the change is saved (delay 30). One box reports it, with
  // the exceed text, the tip title and only an OK button.
  Modify(0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, Page().texts.exceed);
  EXPECT_EQ(boxes.shown[0].title, Page().texts.tip);
  EXPECT_EQ(boxes.shown[0].confirmText, Page().texts.ok);
  EXPECT_EQ(boxes.shown[0].cancelText, "");
  EXPECT_EQ(SavedMacro()["macDly"][0], 30);

  const fs::path dat = Program() / "locked.dat";
  // After parsing a dat file whose Init section carries MacMd5, the store reports itself locked.
  ASSERT_TRUE(AtomicWriteFile(dat, "[Init]\nDAT_VER=3\nMacMd5=MacMd5\n[Macros]\nmacroNum=0\n"));
  Store().ParseDatFile(dat);
  ASSERT_TRUE(Store().Locked());
  SelectMacro(1, 0);
  const Json before = SavedMacro(1, 0);
  ApplyAsItIs();
  Insert("opt_InsertAfter", "menu_Macro_InsertMouse");
  // With the store locked, the applied insert changes neither the saved macro nor its two listed
  // rows.
  EXPECT_EQ(SavedMacro(1, 0), before);
  EXPECT_EQ(StepTexts("key").size(), 2u);
}

TEST_F(MacroStepPopupTest, ButtonStatesFixedStepsAndMovesWithoutDistancesAreWrittenSoundly) {
  StartWithPopup();
  ui.OnModal([&](WindowImplBase& popup) {
    // The status button is offered for a mouse-button step. One click on it leads to the KeyUp
    // state that is saved below.
    EXPECT_TRUE(In(popup, "btn_Motify_Status")->IsVisible());
    ASSERT_TRUE(ui.Click(popup, "btn_Motify_Status"));
    ASSERT_TRUE(ui.Click(popup, "btn_Motify_Apply"));
  });
  Insert("opt_InsertBefor", "menu_Macro_InsertMouse");
  EXPECT_EQ(Saved("macVal", 1), (std::vector<int>{MacroStepCode::StepLeftButton}));
  EXPECT_EQ(Saved("macSta", 1), (std::vector<int>{MacroStepState::KeyUp}));

  // A DPI step: only its delay changes.
  InsertRecordStep(Store().CurrentMacro().body, 0, {MacroStepCode::StepDpi, MacroStepState::DpiSet, 100});
  // Writes the edited body back to group 0, macro 0, and rebuilds the rows, so Modify(0) opens the
  // DPI step.
  Store().StoreCurrentMacro(0, 0);
  Page().ShowMacroSteps();
  const std::string dpiText = StepTexts("key")[0];
  ui.OnModal([&](WindowImplBase& popup) {
    // For a DPI step the type, direction, key, status and distance rows are all hidden; only the
    // delay stays editable.
    for (const char* row : {"btn_Modify_MouseType", "btn_Motify_XYType", "chk_Modify_KeyboardValue",
                            "btn_Motify_Status", "Layout_Motify_XYValue"})
      EXPECT_FALSE(In(popup, row)->IsVisible()) << row;
    ASSERT_TRUE(ui.TypeText(popup, "edit_Motify_Delay", "300"));
    ASSERT_TRUE(ui.Click(popup, "btn_Motify_Apply"));
  });
  Modify(0);
  EXPECT_EQ(Saved("macVal", 1), (std::vector<int>{MacroStepCode::StepDpi}));
  EXPECT_EQ(Saved("macSta", 1), (std::vector<int>{MacroStepState::DpiSet}));
  EXPECT_EQ(Saved("macDly", 1), (std::vector<int>{300}));
  // The row text does not change, because the code and the state are kept.
  EXPECT_EQ(StepTexts("key")[0], dpiText);

  // A move without a direction gives an empty text: no distances.
  SendMessage(Window().GetHWND(), WM_MacroStepApplied, kInsertBefore, 0,
              MacroStepEntry{MacroStepCode::StepMove, "", MacroStepState::MoveLeftUp, 10});
  EXPECT_EQ(Saved("macVal", 1), (std::vector<int>{MacroStepCode::StepMove}));
  EXPECT_EQ(SavedMacro()["extVal"][0], Json::array({0, 0}));
}

TEST_F(MacroStepPopupTest, TheCaptureGoesWithThePopupHoweverItCloses) {
  enum class Close { kCancel, kCloseButton, kUnplug };
  // Each close path gets a new bench, so a capture left by one case cannot reach the next.
  for (const Close how : {Close::kCancel, Close::kCloseButton, Close::kUnplug}) {
    SCOPED_TRACE(static_cast<int>(how));
    MacroPageBench bench;
    bench.Start();
    bench.Page().openStepPopup = [&](const MacroStepEntry& step, MacroStepEditMode mode) {
      bench.Page().OpenStepPopup(step, mode);
    };
    bench.SelectMacro(0, 0);
    bench.ui.OnModal([&](WindowImplBase& popup) {
      ASSERT_TRUE(bench.ui.Click(popup, "chk_Modify_KeyboardValue"));
      ASSERT_TRUE(bench.app.loop.HasKeyCapture());
      if (how == Close::kCancel) {
        ASSERT_TRUE(bench.ui.Click(popup, "btn_Motify_Cancel"));
      } else if (how == Close::kCloseButton) {
        ASSERT_TRUE(bench.ui.Click(popup, "closebtn"));
      } else {
        // The unplug is delivered by pumping the pending messages, and the clock passes the settle
        // time so the page reacts and the popup goes.
        bench.app.UnplugCable();
        bench.app.loop.PumpPending();
        bench.app.Advance(kDeviceChangeSettleTime);
      }
    });
    // Modify opens the popup, which runs the handler and closes. Afterwards no capture and no
    // popup window may remain.
    CControlUI* line = bench.Steps().GetItemAt(0);
    bench.ClickAt(MacroPageBench::Centre(line->GetManager()->FindSubControlByName(line, "modify")->GetPos()));
    EXPECT_EQ(bench.app.loop.HasKeyCapture(), false);
    EXPECT_EQ(WindowRegistry::FindWindow(std::nullopt, kStepPopupTitle), kNoWindow);
    // The main window answers the control texts again.
    EXPECT_EQ(CResourceManager::GetInstance().GetTextQueryInterface(),
              static_cast<IQueryControlText*>(&bench.Window()));
    // Typed text must reach the repeat-count edit again, showing keys are no longer captured. This
    // is not checked after an unplug.
    if (how != Close::kUnplug) {
      ASSERT_TRUE(bench.TypeRepeatCount("3"));
      EXPECT_EQ(bench.Text(kRepeatCountEditName), "3");
    }
    // However the popup closes, the first step's code stays 4.
    EXPECT_EQ(bench.Document()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"]["macVal"][0], 4);
  }
}

TEST_F(MacroStepPopupTest, TheMainWindowPassesThePopupsResultsToThePageAndTakesTheTextsBack) {
  StartWithPopup();
  // The text interface is cleared first, so its return afterwards shows that handling the message
  // restores it to the main window.
  CResourceManager::GetInstance().SetTextQueryInterface(nullptr);
  // kChangeStep replaces step 0 with code 7, text D, state KeyUp and delay 20.
  SendMessage(Window().GetHWND(), WM_MacroStepApplied, kChangeStep, 0,
              MacroStepEntry{7, "D", MacroStepState::KeyUp, 20});
  EXPECT_EQ(CResourceManager::GetInstance().GetTextQueryInterface(),
            static_cast<IQueryControlText*>(&Window()));
  EXPECT_EQ(Saved("macVal", 1), (std::vector<int>{7}));
  EXPECT_EQ(Saved("macSta", 1), (std::vector<int>{MacroStepState::KeyUp}));
  EXPECT_EQ(StepTexts("key")[0], "D");

  CResourceManager::GetInstance().SetTextQueryInterface(nullptr);
  const Json before = SavedMacro();
  // A cancel message also hands the text interface back, but leaves the saved macro as it was.
  SendMessage(Window().GetHWND(), WM_MacroStepCancelled, 0, 0);
  EXPECT_EQ(CResourceManager::GetInstance().GetTextQueryInterface(),
            static_cast<IQueryControlText*>(&Window()));
  EXPECT_EQ(SavedMacro(), before);
}

}  // namespace
}  // namespace mousecfg
