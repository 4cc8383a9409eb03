#include "macro/record/macro_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace mousecfg {
namespace {

using namespace MacroStepCode;
using namespace MacroStepState;

std::vector<uint8_t> BytesOf(const MacroRecord& r) {
  std::vector<uint8_t> bytes(sizeof r);
  std::memcpy(bytes.data(), &r, sizeof r);
  return bytes;
}

TEST(MacroRecordLayout, FieldsLandAtTheirByteOffsetsLittleEndian) {
  struct Case {
    const char* field;
    std::function<void(MacroRecord&)> set;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"macName[1]", [](MacroRecord& r) { r.macName[1] = u'\u4E2D'; }, 2, {0x2D, 0x4E}},
      {"rptType", [](MacroRecord& r) { r.rptType = 0x0D; }, 60, {0x0D}},
      {"macRpt", [](MacroRecord& r) { r.macRpt = 0x1234; }, 62, {0x34, 0x12}},
      {"num", [](MacroRecord& r) { r.num = 500; }, 64, {0xF4, 0x01}},
      {"numXY", [](MacroRecord& r) { r.numXY = 0x0102; }, 66, {0x02, 0x01}},
      {"numWhl", [](MacroRecord& r) { r.numWhl = 3; }, 68, {3, 0}},
      {"numCpi", [](MacroRecord& r) { r.numCpi = 4; }, 70, {4, 0}},
      {"numMedia", [](MacroRecord& r) { r.numMedia = 5; }, 72, {5, 0}},
      {"numLed", [](MacroRecord& r) { r.numLed = 6; }, 74, {6}},
      {"numAux", [](MacroRecord& r) { r.numAux = 7; }, 75, {7}},
      {"YStepEn", [](MacroRecord& r) { r.YStepEn = 8; }, 76, {8}},
      {"YStep", [](MacroRecord& r) { r.YStep = 9; }, 77, {9}},
      {"datSpare[3]", [](MacroRecord& r) { r.datSpare[3] = 0xAA; }, 81, {0xAA}},
      {"macSta[499]", [](MacroRecord& r) { r.macSta[499] = 2; }, 82 + 499, {2}},
      {"macVal[0]", [](MacroRecord& r) { r.macVal[0] = 0xF6; }, 582, {0xF6}},
      {"extVal[1]",
       [](MacroRecord& r) {
         r.extVal[1] = {0x0304, 0x0506};
       },
       1082 + 4,
       {0x04, 0x03, 0x06, 0x05}},
      {"macDly[2]", [](MacroRecord& r) { r.macDly[2] = 0x01020304; }, 3084 + 8, {0x04, 0x03, 0x02, 0x01}},
      {"LedStepTable[1][0]", [](MacroRecord& r) { r.LedStepTable[1][0] = 0x11; }, 5084 + 68, {0x11}},
      {"AuxStepTable entry 5", [](MacroRecord& r) { r.AuxStepTable[5 * 69] = 0x22; }, 5424 + 345, {0x22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    MacroRecord r;
    c.set(r);
    const auto bytes = BytesOf(r);
    ASSERT_EQ(bytes.size(), 5840u);
    for (size_t i = 0; i < bytes.size(); ++i) {
      const bool inField = i >= c.offset && i < c.offset + c.bytes.size();
      ASSERT_EQ(bytes[i], inField ? c.bytes[i - c.offset] : 0) << "byte " << i;
    }
  }
}

MacroRecord RecordOf(std::vector<MacroStepValues> steps) {
  MacroRecord r;
  for (const auto& s : steps) EXPECT_TRUE(InsertRecordStep(r, r.num, s));
  return r;
}

TEST(MacroRecordSteps, InsertAndDeleteKeepStepsCountersAndFreeSlots) {
  const MacroStepValues keyA{4, KeyDown, 10}, keyB{5, KeyUp, 20};
  const MacroStepValues move{StepMove, MoveLeftDown, 30, 7, 9};
  MacroRecord r = RecordOf({keyA, keyB});

  ASSERT_TRUE(InsertRecordStep(r, 1, move));  // between the two keys
  EXPECT_EQ(r.num, 3);
  EXPECT_EQ(r.numXY, 1);
  EXPECT_EQ((std::vector<uint8_t>{r.macVal[0], r.macVal[1], r.macVal[2]}),
            (std::vector<uint8_t>{4, StepMove, 5}));
  EXPECT_EQ(r.extVal[1], (MacroExtra{7, 9}));
  EXPECT_EQ(r.macDly[2], 20u);
  EXPECT_EQ(r.macSta[2], KeyUp);

  ASSERT_TRUE(InsertRecordStep(r, 1, keyB));  // a key step takes no extra values along
  EXPECT_EQ(r.extVal[1], MacroExtra{});
  EXPECT_EQ(r.extVal[2], (MacroExtra{7, 9}));

  ASSERT_TRUE(InsertRecordStep(r, 99, keyA));  // beyond the end: appended
  EXPECT_EQ(r.num, 5);
  EXPECT_EQ(r.macVal[4], 4);

  ASSERT_TRUE(DeleteRecordStep(r, 2));  // the move
  EXPECT_EQ(r.num, 4);
  EXPECT_EQ(r.numXY, 0);
  EXPECT_EQ((std::vector<uint8_t>{r.macVal[0], r.macVal[1], r.macVal[2], r.macVal[3]}),
            (std::vector<uint8_t>{4, 5, 5, 4}));
  EXPECT_EQ(r.macVal[4], 0);
  EXPECT_EQ(r.macDly[4], 0u);
  EXPECT_EQ(r.macSta[4], 0);
}

TEST(MacroRecordSteps, DeletingAStepLowersTheCounterOfItsKind) {
  struct Case {
    uint8_t code;
    uint16_t MacroRecord::*counter;
  };
  for (const Case& c : {Case{StepMove, &MacroRecord::numXY}, Case{StepWheel, &MacroRecord::numWhl},
                        Case{StepDpi, &MacroRecord::numCpi}, Case{StepMedia, &MacroRecord::numMedia}}) {
    SCOPED_TRACE(static_cast<int>(c.code));
    MacroRecord r;
    r.num = 2;
    r.macVal = {c.code, c.code};
    r.*c.counter = 2;
    ASSERT_TRUE(DeleteRecordStep(r, 0));
    EXPECT_EQ(r.*c.counter, 1);
    r.*c.counter = 0;  // a count a file got wrong never wraps below zero
    ASSERT_TRUE(DeleteRecordStep(r, 0));
    EXPECT_EQ(r.*c.counter, 0);
    EXPECT_EQ(r.num, 0);
  }
}

TEST(MacroRecordSteps, FullEmptyAndOversizedRecordsStayUnchanged) {
  MacroRecord full;
  full.num = MaxMacroSteps;
  const MacroRecord before = full;
  EXPECT_FALSE(InsertRecordStep(full, 0, {4, KeyDown, 10}));
  EXPECT_EQ(full, before);

  MacroRecord empty;
  EXPECT_FALSE(DeleteRecordStep(empty, 0));
  EXPECT_EQ(empty, MacroRecord{});

  MacroRecord oversized;  // as a file may claim it
  oversized.num = 700;
  oversized.macVal[499] = 4;
  EXPECT_FALSE(InsertRecordStep(oversized, 600, {4, KeyDown, 10}));
  EXPECT_FALSE(DeleteRecordStep(oversized, 600));
  ASSERT_TRUE(DeleteRecordStep(oversized, 499));
  EXPECT_EQ(oversized.num, 499);
  EXPECT_EQ(oversized.macVal[499], 0);
}

void FillEntry(MacroRecord& r, int k, uint8_t value) { r.LedStepTable[k].fill(value); }

TEST(MacroRecordSteps, DeletingALightingStepShiftsTheLaterStepsAndTheirTableEntries) {
  MacroRecord r;
  r.num = 4;
  r.macVal = {StepLed, 4, StepLed, StepLed};
  r.extVal[0].x = 0;
  r.extVal[2].x = 1;
  r.extVal[3].x = 2;
  r.numLed = 3;
  FillEntry(r, 0, 0xA0);
  FillEntry(r, 1, 0xA1);
  FillEntry(r, 2, 0xA2);

  ASSERT_TRUE(DeleteRecordStep(r, 0));
  EXPECT_EQ(r.numLed, 2);
  EXPECT_EQ(r.macVal[1], StepLed);
  EXPECT_EQ(r.extVal[1].x, 0);
  EXPECT_EQ(r.extVal[2].x, 1);
  EXPECT_EQ(r.LedStepTable[0][67], 0xA1);
  EXPECT_EQ(r.LedStepTable[1][0], 0xA2);
  EXPECT_EQ(r.LedStepTable[2], (std::array<uint8_t, 68>{}));
}

TEST(MacroRecordSteps, DeletingAnAuxiliaryStepMovesSixtyEightOfEachSixtyNineBytes) {
  MacroRecord r;
  r.num = 2;
  r.macVal = {StepAux, StepAux};
  r.extVal[1].x = 1;
  r.numAux = 2;
  for (int i = 0; i < 2 * 69; ++i)
    r.AuxStepTable[i] = static_cast<uint8_t>(i % 69 == 68 ? 0xEE : 0xB0 + i / 69);

  ASSERT_TRUE(DeleteRecordStep(r, 0));
  EXPECT_EQ(r.numAux, 1);
  EXPECT_EQ(r.extVal[0].x, 0);
  EXPECT_EQ(r.AuxStepTable[0], 0xB1);
  EXPECT_EQ(r.AuxStepTable[67], 0xB1);
  EXPECT_EQ(r.AuxStepTable[68], 0xEE);  // the 69th byte stays
  EXPECT_EQ(r.AuxStepTable[69], 0);
  EXPECT_EQ(r.AuxStepTable[69 + 67], 0);
  EXPECT_EQ(r.AuxStepTable[69 + 68], 0xEE);
}

TEST(MacroRecordSteps, SideTableIndexesOutsideTheirTablesAreLeftAlone) {
  MacroRecord r;
  r.num = 3;
  r.macVal = {StepLed, StepLed, StepLed};
  r.extVal[1].x = 0;  // already at the bottom: not lowered below zero
  r.extVal[2].x = 40;
  r.numLed = 0;
  FillEntry(r, 4, 0x44);
  const auto tableBefore = r.LedStepTable;

  ASSERT_TRUE(DeleteRecordStep(r, 0));
  EXPECT_EQ(r.numLed, 0);
  EXPECT_EQ(r.extVal[0].x, 0);
  EXPECT_EQ(r.extVal[1].x, 39);
  EXPECT_EQ(r.LedStepTable[4], tableBefore[4]);
}

TEST(MacroRecordBudget, EstimatedStreamLength) {
  struct Case {
    const char* name;
    std::vector<MacroStepValues> steps;
    bool exceeds;
  };
  auto keys = [](int count, uint32_t delay) {
    return std::vector<MacroStepValues>(count, MacroStepValues{4, KeyDown, delay});
  };
  auto join = [](std::vector<MacroStepValues> a, const std::vector<MacroStepValues>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases = {
      {"empty", {}, false},
      {"120 keys at 20 ms cost 244", keys(120, 20), false},
      {"82 keys at 200 ms cost 496", keys(82, 200), false},
      {"83 keys at 200 ms cost 502", keys(83, 200), true},
      {"key 236 counts as a key", std::vector<MacroStepValues>(83, {236, KeyDown, 200}), true},
      {"code 237 borrows the size before it: 0", std::vector<MacroStepValues>(200, {237, KeyDown, 200}),
       false},
      // 4 + 97 moves at 10 = 974 would exceed; 4 + 49 * 10 = 494 fits, one more 256 ms move not.
      {"49 slow moves fit", std::vector<MacroStepValues>(49, {StepMove, MoveLeftUp, 256}), false},
      {"50 slow moves do not", std::vector<MacroStepValues>(50, {StepMove, MoveLeftUp, 256}), true},
      {"moves at 255 ms cost 6", std::vector<MacroStepValues>(82, {StepMove, MoveLeftUp, 255}), false},
      {"dpi at 0 ms costs 2", std::vector<MacroStepValues>(248, {StepDpi, DpiSet, 0}), false},
      {"dpi at 1 ms costs 6", std::vector<MacroStepValues>(83, {StepDpi, DpiSet, 1}), true},
      // 4 + 81 * 6 = 490; a button after a slow key costs 6 as well: 496, then 502.
      {"buttons take the slow key's size",
       join(keys(81, 300), std::vector<MacroStepValues>(2, {StepLeftButton, KeyDown, 0})), true},
      {"a first button costs 1", std::vector<MacroStepValues>(496, {StepLeftButton, KeyDown, 9999}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MacroRecord r;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      r.macVal[i] = c.steps[i].code;
      r.macDly[i] = c.steps[i].delay;
    }
    r.num = static_cast<uint16_t>(c.steps.size());
    EXPECT_EQ(MacroExceedsDeviceBudget(r), c.exceeds);
  }
}

TEST(MacroRecordBudget, OversizedStepCountIsReadOnlyUpToTheArrays) {
  MacroRecord r;
  r.num = 0xFFFF;  // 500 delay steps: 4 + 500 = 504
  EXPECT_TRUE(MacroExceedsDeviceBudget(r));
}

TEST(MacroRecordLoop, OptionControlsSetTheLoopByte) {
  struct Case {
    uint8_t before;
    std::string_view option;
    uint8_t after;
  };
  const std::vector<Case> cases = {
      {0x0D, kOptCycleTimes, 0x04},        {0x0D, kOptCycleUntilClick, 0x0A},
      {0x0D, kOptCycleUntilRelease, 0x09}, {0x00, kOptCycleUntilRelease, 0x01},
      {0x02, kOptCycleTimes, 0x00},        {0xFF, "anything else", 0xF4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodeLoopMode(c.before, c.option), c.after) << c.option << " from " << int(c.before);
}

TEST(MacroRecordMoveText, DistancesComeFromTheDisplayText) {
  struct Case {
    const char* text;
    MacroExtra extra;
  };
  for (const Case& c : {Case{"[←]:0,[↓]:1", {0, 1}}, Case{"[→]:65535,[↑]:300", {65535, 300}},
                        Case{"[→]:70000,[↑]:-3", {65535, 0}}, Case{"[→]:12", {12, 0}}, Case{"", {0, 0}}})
    EXPECT_EQ(ParseMoveText(c.text), c.extra) << c.text;
}

TEST(MacroRecordBounds, CountsFromFilesAreClampedToTheTables) {
  MacroRecord r;
  r.num = 600;
  r.numLed = 9;
  r.numAux = 200;
  BoundRecordCounts(r);
  EXPECT_EQ(r.num, 500);
  EXPECT_EQ(r.numLed, 5);
  EXPECT_EQ(r.numAux, 6);
}

}  // namespace
}  // namespace mousecfg
