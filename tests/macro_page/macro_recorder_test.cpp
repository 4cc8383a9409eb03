// The macro recorder on the macro page: the record button, keys held and released through the
// program's key path, the rows they become, the saved macro, and the main window around a
// recording.
#include "macro_page/macro_page_bench.h"
#include "sim/sim_mouse_buttons.h"

namespace mousecfg {
namespace {

constexpr KeyEvent kADown = Down('A', 0x1E);
constexpr KeyEvent kAUp = Up('A', 0x1E);
constexpr KeyEvent kBDown = Down('B', 0x30);
constexpr KeyEvent kBUp = Up('B', 0x30);

// Helpers drive the record button and read the saved macData arrays of one macro.
class MacroRecorderTest : public MacroPageTest {
 protected:
  bool RecordChecked() { return Selected(kRecordButtonName); }
  bool ClickRecord() { return ui.Click(Window(), kRecordButtonName); }
  void StartRecordingMacro(int group, int macro) {
    SelectMacro(group, macro);
    ASSERT_TRUE(ClickRecord());
    ASSERT_TRUE(Page().IsRecording());
  }
  void Key(const KeyEvent& event, Millis after = Millis{0}) {
    app.Advance(after);
    ui.SendKeyEvent(event);
  }
  Json SavedMacro(int group, int macro) {
    return Document()["MacroGrpInfo"][group]["MacroInfo"][macro]["macData"];
  }
  // Reads count entries of one macData array, so a test can also look at slots past num.
  std::vector<int> Saved(int group, int macro, const char* field, int count) {
    const Json data = SavedMacro(group, macro);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(data[field][i].get<int>());
    return values;
  }
  // No capture is left: a typed key reaches the window again.
  bool KeysReachTheWindow() { return !app.loop.HasKeyCapture(); }
};

// Fire's two earlier steps are dropped when recording starts. Each row's delay is the time until
// the next recorded event. B's held repeats add no rows, so B's press gets 4×30+30 = 150 ms. The
// wait before the first key is not counted, and the newest row shows 20 ms until another key
// follows.
TEST_F(MacroRecorderTest, OverlappingKeysBecomeRowsAndTheSavedMacroWithTheirDelays) {
  Start();
  StartRecordingMacro(0, 2);  // Fire: two steps before
  EXPECT_TRUE(RecordChecked());
  EXPECT_EQ(Steps().GetCount(), 0);
  Key(kADown, Millis{500});
  EXPECT_EQ(StepTexts("delay"), (std::vector<std::string>{"20 ms"}));
  Key(kBDown, Millis{100});
  for (int i = 0; i < 4; ++i) Key(kBDown, Millis{30});  // held: the system repeats it
  Key(kBUp, Millis{30});
  Key(kAUp, Millis{70});
  EXPECT_EQ(StepTexts("key"), (std::vector<std::string>{"A", "B", "B", "A"}));
  EXPECT_EQ(StepTexts("delay"), (std::vector<std::string>{"100 ms", "150 ms", "70 ms", "20 ms"}));
  CControlUI* third = Steps().GetItemAt(2);
  EXPECT_EQ(third->GetManager()->FindSubControlByName(third, "option")->GetBkImage(),
            "MacroVanta/png/KeyUp.png");

  ASSERT_TRUE(ClickRecord());
  EXPECT_FALSE(Page().IsRecording());
  EXPECT_FALSE(RecordChecked());
  EXPECT_TRUE(KeysReachTheWindow());
  EXPECT_EQ(SavedMacro(0, 2)["num"], 4);
  EXPECT_EQ(SavedMacro(0, 2)["macRpt"], 1);
  // The fifth entry, one past num, is zero. macSta holds 1 for a press and 2 for a release.
  EXPECT_EQ(Saved(0, 2, "macVal", 5), (std::vector<int>{4, 5, 5, 4, 0}));
  EXPECT_EQ(Saved(0, 2, "macSta", 5), (std::vector<int>{1, 1, 2, 2, 0}));
  EXPECT_EQ(Saved(0, 2, "macDly", 5), (std::vector<int>{100, 150, 70, 20, 0}));
  EXPECT_EQ(Page().stepEntries.size(), 4u);
}

// Tab's press, right Alt's press and release, Tab's release, Enter and Space give eight steps. The
// Control press with scan 0x21D leaves no step, so the ninth slot is zero.
TEST_F(MacroRecorderTest, TabRightAltEnterAndSpaceAreRecordedAndTheAltGrControlIsNot) {
  Start();
  StartRecordingMacro(0, 0);
  Key(Down(VK_TAB, 0x0F));
  Key({WM_SYSKEYDOWN, 0x11, 0x21D, false});
  Key({WM_SYSKEYDOWN, 0x12, 0x38, true});
  Key({WM_SYSKEYUP, 0x12, 0x38, true});
  Key(Up(VK_TAB, 0x0F));
  ui.PressEnter();
  ui.PressKey(VK_SPACE, 0x39, false, U' ');
  ASSERT_TRUE(ClickRecord());
  EXPECT_EQ(Saved(0, 0, "macVal", 9), (std::vector<int>{43, 230, 230, 43, 40, 40, 44, 44, 0}));
  EXPECT_EQ(Steps().GetCount(), 8);
}

// The 200 typed keys make 400 events. Recording stops on its own once the macro passes the device
// budget, showing recordWarn and releasing key capture. Every step taken up to that point is saved
// and shown.
TEST_F(MacroRecorderTest, TypedTextEndsWithTheFullBoxKeepingEveryStepRecorded) {
  Start();
  StartRecordingMacro(1, 0);
  ui.Type(std::string(200, 'q'));
  EXPECT_FALSE(Page().IsRecording());
  EXPECT_FALSE(RecordChecked());
  EXPECT_TRUE(KeysReachTheWindow());
  EXPECT_EQ(BoxTexts().back(), Page().texts.recordWarn);
  const int saved = SavedMacro(1, 0)["num"].get<int>();
  EXPECT_GT(saved, 200);
  EXPECT_EQ(Steps().GetCount(), saved);
  EXPECT_EQ(Saved(1, 0, "macVal", saved).back(), 20);  // q
  EXPECT_TRUE(MacroExceedsDeviceBudget(Store().Groups()[1].macros[0].body));
}

// With a group chosen, the record click shows selMacro. With an empty tree it shows nothing. In
// both cases recording does not start and the button stays unchecked.
TEST_F(MacroRecorderTest, WithoutAChosenMacroTheButtonStaysUnchecked) {
  struct Case {
    const char* what;
    bool emptyTree;
    size_t boxes;
  };
  for (const Case& c : {Case{"a group chosen", false, 1}, Case{"nothing chosen", true, 0}}) {
    SCOPED_TRACE(c.what);
    MacroPageBench bench;
    if (c.emptyTree) bench.WriteDocument(BenchDocument({}));
    bench.Start();
    if (!c.emptyTree) bench.SelectGroup(1);
    ASSERT_TRUE(bench.ui.Click(bench.Window(), kRecordButtonName));
    EXPECT_FALSE(bench.Page().IsRecording());
    EXPECT_FALSE(bench.Selected(kRecordButtonName));
    EXPECT_FALSE(bench.app.loop.HasKeyCapture());
    ASSERT_EQ(bench.boxes.shown.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(bench.boxes.shown[0].text, bench.Page().texts.selMacro);
    }
  }
}

// Jump and Bound held four steps each. A one-key recording saves num 2 and zeroes the slots after
// it, not keeping the old steps. Only Bound sets the edited mark.
TEST_F(MacroRecorderTest, AShorterRecordingLeavesZerosAndOnlyABoundMacroAsksForAWrite) {
  struct Case {
    int macro;
    bool bound;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.macro);
    MacroPageBench bench;
    bench.Start();
    bench.SelectMacro(0, c.macro);
    ASSERT_TRUE(bench.ui.Click(bench.Window(), kRecordButtonName));
    bench.ui.Type("z");
    ASSERT_TRUE(bench.ui.Click(bench.Window(), kRecordButtonName));
    const Json data = bench.Document()["MacroGrpInfo"][0]["MacroInfo"][c.macro]["macData"];
    EXPECT_EQ(data["num"], 2);
    EXPECT_EQ(data["macVal"][1], 29);
    EXPECT_EQ(data["macVal"][2], 0);
    EXPECT_EQ(data["macSta"][2], 0);
    EXPECT_EQ(bench.Page().boundMacroEdited, c.bound);
  }
}

// Each way of ending a recording releases key capture, unchecks the button and saves the two
// steps. The window case checks only the capture.
TEST_F(MacroRecorderTest, ARecordingEndsAndIsSavedWhenTheMouseGoesOrThePageIsStopped) {
  enum class End { kUnplug, kLinkLost, kStop, kWindowGone };
  struct Case {
    const char* what;
    End end;
  };
  const Case cases[] = {{"the cable is pulled", End::kUnplug},
                        {"the receiver loses the mouse", End::kLinkLost},
                        {"the page is stopped", End::kStop},
                        {"the window is gone", End::kWindowGone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MacroPageBench bench;
    // The link-loss case starts on the receiver, not the cable, so it is the wireless link that
    // can drop.
    if (c.end == End::kLinkLost) {
      bench.app.UnplugCable();
      bench.app.PlugReceiver();
    }
    bench.Start();
    bench.SelectMacro(0, 0);
    ASSERT_TRUE(bench.ui.Click(bench.Window(), kRecordButtonName));
    bench.ui.Type("x");
    if (c.end == End::kUnplug) {
      bench.app.UnplugCable();
      bench.app.loop.PumpPending();
      bench.app.Advance(kDeviceChangeSettleTime);
    } else if (c.end == End::kLinkLost) {
      MainWindowBench::SetStatus(bench.app.receiver, 0, 100);
      SimMouseButtons(bench.app.receiver).Change({.link = 0});
      ASSERT_TRUE(bench.app.PumpUntil([&] { return !bench.Page().IsRecording(); }));
    } else if (c.end == End::kStop) {
      bench.Page().StopRecording();
    } else {
      bench.app.window.reset();
      EXPECT_FALSE(bench.app.loop.HasKeyCapture());
      continue;
    }
    EXPECT_FALSE(bench.Page().IsRecording());
    EXPECT_FALSE(bench.Selected(kRecordButtonName));
    EXPECT_FALSE(bench.app.loop.HasKeyCapture());
    EXPECT_EQ(bench.Document()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"]["num"], 2);
  }
}

// While recording, the page button shows the guard box and the macro page stays. Choosing another
// macro is refused with a second box. The record click stops the recording without a box, after
// which choosing works again.
TEST_F(MacroRecorderTest, WhileRecordingOnlyTheRecordButtonTakesTheMouse) {
  Start();
  StartRecordingMacro(0, 0);
  const std::string guard = "Stop the recording first.";
  ui.Click(Window(), "btn_Null");
  EXPECT_TRUE(Selected("btn_Mac"));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{guard}));
  SelectMacro(1, 0);
  EXPECT_EQ(Page().SelectedGroup(), 0);
  EXPECT_EQ(BoxTexts().size(), 2u);
  ASSERT_TRUE(ClickRecord());
  EXPECT_FALSE(Page().IsRecording());
  EXPECT_EQ(BoxTexts().size(), 2u);
  SelectMacro(1, 0);
  EXPECT_EQ(Page().SelectedGroup(), 1);
}

}  // namespace
}  // namespace mousecfg
