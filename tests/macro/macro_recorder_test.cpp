// The recorder's side of the store: key events become key steps of the current macro, timed by
// the clock's time of day, and a finished recording becomes the stored macro.
#include "macro/record/macro_record.h"
#include "macro_document_support.h"
#include "platform/dui/window_messages.h"

namespace mousecfg::test {
namespace {

constexpr uint32_t kA = 0x1E;
constexpr uint32_t kB = 0x30;
constexpr uint32_t kTab = 0x0F;
constexpr uint32_t kRightAlt = 0xE038;

struct RecorderHarness : DocumentHarness {
  RecorderHarness() {
    store.NewGroup(-1, u"G");
    store.NewMacro(0, -1, u"M");
    StartRecording();
  }
  // As the page starts a recording.
  void StartRecording() {
    store.Recorder().Restart();
    store.CurrentMacro().body.num = 0;
  }
  std::string Event(uint32_t scan, uint32_t message, Millis after = Millis{0}) {
    clock.Advance(after);
    return store.RecordKeyEvent(scan, message);
  }
  const MacroRecord& Body() { return store.CurrentMacro().body; }
  // (usage, state, delay) of the first count steps.
  std::vector<std::tuple<int, int, int>> Steps(int count) {
    std::vector<std::tuple<int, int, int>> steps;
    for (int i = 0; i < count; ++i) steps.emplace_back(Body().macVal[i], Body().macSta[i], Body().macDly[i]);
    return steps;
  }
};

using Steps = std::vector<std::tuple<int, int, int>>;

TEST(MacroRecorder, OverlappingKeysBecomeFourStepsEachTimedToTheNext) {
  RecorderHarness h;
  EXPECT_EQ(h.Event(kA, WM_KEYDOWN, Millis{1000}), "A");
  // The first step waits 20 ms until a second event comes.
  EXPECT_EQ(h.Steps(1), (Steps{{4, 1, 20}}));
  EXPECT_EQ(h.Event(kB, WM_KEYDOWN, Millis{100}), "B");
  EXPECT_EQ(h.Event(kB, WM_KEYUP, Millis{150}), "B");
  EXPECT_EQ(h.Event(kA, WM_KEYUP, Millis{70}), "A");
  EXPECT_EQ(h.Steps(4), (Steps{{4, 1, 100}, {5, 1, 150}, {5, 2, 70}, {4, 2, 20}}));
  EXPECT_EQ(h.store.Recorder().stepIndex, 4);
  EXPECT_EQ(h.Body().num, 3);  // the newest step is counted at the commit
}

TEST(MacroRecorder, RepeatsAndReleasesWithoutAPressMakeNoStep) {
  RecorderHarness h;
  EXPECT_EQ(h.Event(kB, WM_KEYUP), kRecordError);  // held before the recording began
  EXPECT_EQ(h.Event(kA, WM_KEYDOWN), "A");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(h.Event(kA, WM_KEYDOWN, Millis{33}), kRecordError);
  EXPECT_EQ(h.Event(kA, WM_KEYUP, Millis{10}), "A");
  EXPECT_EQ(h.Steps(3), (Steps{{4, 1, 175}, {4, 2, 20}, {0, 0, 0}}));
  EXPECT_EQ(h.store.Recorder().stepIndex, 2);
  EXPECT_EQ(h.store.Recorder().heldCount, 0);
}

TEST(MacroRecorder, ATenthHeldKeyIsNotRecordedNorIsItsRelease) {
  RecorderHarness h;
  const uint32_t keys[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
  for (uint32_t key : keys) EXPECT_NE(h.Event(key, WM_KEYDOWN), kRecordError);
  EXPECT_EQ(h.Event(0x19, WM_KEYDOWN), kRecordError);
  EXPECT_EQ(h.Event(0x19, WM_KEYUP), kRecordError);
  EXPECT_EQ(h.store.Recorder().stepIndex, 9);
  EXPECT_EQ(h.store.Recorder().heldCount, 9);
  // A release in the middle closes the gap: the others still match.
  EXPECT_EQ(h.Event(0x14, WM_KEYUP), "T");
  EXPECT_EQ(h.Event(0x18, WM_KEYUP), "O");
  EXPECT_EQ(h.Event(0x15, WM_KEYUP), "Y");
  EXPECT_EQ(h.store.Recorder().heldCount, 6);
}

TEST(MacroRecorder, APauseIsCutToFiftySecondsAlsoAcrossMidnight) {
  struct Case {
    const char* what;
    Millis start;
  };
  for (const Case& c :
       {Case{"by day", Millis{12 * 3600 * 1000}}, Case{"across midnight", kOneDay - Millis{60000}}}) {
    SCOPED_TRACE(c.what);
    RecorderHarness h;
    h.clock.Advance(c.start);
    h.Event(kA, WM_KEYDOWN);
    h.Event(kA, WM_KEYUP, Millis{120000});
    h.Event(kB, WM_KEYDOWN, Millis{30000});  // a short pause just after midnight is measured
    EXPECT_EQ(h.Steps(3), (Steps{{4, 1, 50000}, {4, 2, 30000}, {5, 1, 20}}));
  }
}

TEST(MacroRecorder, TabAndRightAltAreKeysLikeAnyOther) {
  RecorderHarness h;
  EXPECT_EQ(h.Event(kTab, WM_KEYDOWN), "Tab");
  EXPECT_EQ(h.Event(kRightAlt, WM_SYSKEYDOWN), "R-Alt");
  EXPECT_EQ(h.Event(kRightAlt, WM_SYSKEYUP), "R-Alt");
  EXPECT_EQ(h.Event(kTab, WM_KEYUP), "Tab");
  EXPECT_EQ(h.Event(0x59, WM_KEYDOWN), kUnknownKeyName);  // no usage: kept as 255
  EXPECT_EQ(h.Steps(5), (Steps{{43, 1, 0}, {230, 1, 0}, {230, 2, 0}, {43, 2, 0}, {255, 1, 20}}));
}

TEST(MacroRecorder, TheFirstEventOfARecordingThatRepeatsTheLastOneIsDropped) {
  RecorderHarness h;
  h.Event(kA, WM_KEYDOWN);
  h.Event(kA, WM_KEYUP);
  h.StartRecording();
  EXPECT_EQ(h.Event(kA, WM_KEYUP), kRecordError);
  EXPECT_EQ(h.Event(kA, WM_KEYDOWN), "A");
}

TEST(MacroRecorder, ALongTextEndsWithOverKeepingTheStepThatFilledIt) {
  RecorderHarness h;
  std::string result;
  int events = 0;
  for (uint32_t key = 0x10; result != kRecordOver && events < MaxMacroSteps;
       key = key == 0x19 ? 0x10 : key + 1) {
    result = h.Event(key, WM_KEYDOWN, Millis{10});
    if (result != kRecordOver) result = h.Event(key, WM_KEYUP, Millis{10});
    events += 2;
  }
  ASSERT_EQ(result, kRecordOver);
  const int recorded = h.store.Recorder().stepIndex;
  EXPECT_TRUE(MacroExceedsDeviceBudget(h.Body()));
  ASSERT_TRUE(h.store.CommitRecording(0, 0));
  EXPECT_EQ(h.SavedDocument()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"]["num"], recorded);
  EXPECT_NE(h.Body().macVal[recorded - 1], 0);
}

TEST(MacroRecorder, AShorterRecordingLeavesNothingOfTheLongerOneBehind) {
  RecorderHarness h;
  for (uint32_t key : {0x10u, 0x11u, 0x12u}) {
    h.Event(key, WM_KEYDOWN);
    h.Event(key, WM_KEYUP);
  }
  MacroRecord& body = h.store.CurrentMacro().body;
  body.numLed = 1;
  body.LedStepTable[0][0] = 7;
  body.numAux = 2;
  body.AuxStepTable[3] = 9;
  ASSERT_TRUE(h.store.CommitRecording(0, 0));
  h.StartRecording();
  h.Event(kA, WM_KEYDOWN);
  h.Event(kA, WM_KEYUP);
  ASSERT_TRUE(h.store.CommitRecording(0, 0));

  const MacroRecord& stored = h.store.Groups()[0].macros[0].body;
  EXPECT_EQ(stored.num, 2);
  MacroRecord expected = stored;
  KeepOnlyKeySteps(expected, 2);
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(stored.numLed + stored.numAux, 0);
  const Json saved = h.SavedDocument()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"];
  EXPECT_EQ(saved["num"], 2);
  EXPECT_EQ(saved["macVal"][2], 0);
  EXPECT_EQ(saved["macSta"][5], 0);
}

}  // namespace
}  // namespace mousecfg::test
