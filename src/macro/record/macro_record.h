#pragma once
// The body of one macro: a fixed 5840-byte little-endian block. The same bytes are what the
// editors change, what the store copies between macros and what the device link takes whole, so
// the layout below is checked field by field at compile time.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace mousecfg {

inline constexpr int MaxMacroSteps = 500;
// Estimated device stream bytes the editors allow (the device itself takes at most 512).
inline constexpr int MacroDeviceBudget = 500;
inline constexpr int kLedStepEntries = 5;
inline constexpr int kLedStepEntrySize = 68;
inline constexpr int kAuxStepEntries = 6;
inline constexpr int kAuxStepStride = 69;
inline constexpr int kAuxStepEntrySize = 68;  // the part of each stride that moves and clears
inline constexpr int kMacroNameUnits = 30;
// The longest delay a step is given, typed or recorded, and the longest move distance.
inline constexpr int kMaxStepDelayMs = 50000;
inline constexpr int kMaxMoveDistance = 0xFFFF;

// Step code byte (macVal).
namespace MacroStepCode {
enum : uint8_t {
  StepDelay = 0,
  StepKeyFirst = 4,  // 4..231: HID keyboard usage
  StepKeyLast = 231,
  StepLeftButton = 241,
  StepMiddleButton = 242,
  StepRightButton = 243,
  StepButton4 = 244,
  StepButton5 = 245,
  StepMove = 246,
  StepWheel = 247,
  StepDpi = 248,
  StepLed = 249,
  StepMedia = 250,
  StepAux = 251,
};
}  // namespace MacroStepCode

// Step state byte (macSta).
namespace MacroStepState {
enum : uint8_t {
  KeyDown = 1,
  KeyUp = 2,
  MoveLeftUp = 3,
  MoveLeftDown = 4,
  MoveRightUp = 5,
  MoveRightDown = 6,
  DpiSet = 9,
  DpiRestore = 10,
  LedMode0 = 13,
  LedMode1 = 14,
  LedMode2 = 15,
};
}  // namespace MacroStepState

// Loop mode in bits 0..1 of the loop byte (rptType).
enum MacroLoopMode : uint8_t { CycleTimes = 0, CycleUntilRelease = 1, CycleUntilClick = 2 };

inline constexpr std::string_view kOptCycleTimes = "opt_Macro_CycleTimes";
inline constexpr std::string_view kOptCycleUntilRelease = "opt_Macro_CycleUntilRelease";
inline constexpr std::string_view kOptCycleUntilClick = "opt_Macro_CycleUntilClick";

struct MacroExtra {
  uint16_t x = 0;
  uint16_t y = 0;
  bool operator==(const MacroExtra&) const = default;
};

struct MacroRecord {
  std::array<char16_t, kMacroNameUnits> macName{};  // only a ".dat" import fills it
  uint8_t rptType = 0;                              // loop byte
  uint8_t padding0 = 0;
  uint16_t macRpt = 0;
  uint16_t num = 0;
  uint16_t numXY = 0;
  uint16_t numWhl = 0;
  uint16_t numCpi = 0;
  uint16_t numMedia = 0;
  uint8_t numLed = 0;
  uint8_t numAux = 0;
  uint8_t YStepEn = 0;
  uint8_t YStep = 0;
  std::array<uint8_t, 4> datSpare{};
  std::array<uint8_t, MaxMacroSteps> macSta{};
  std::array<uint8_t, MaxMacroSteps> macVal{};
  std::array<MacroExtra, MaxMacroSteps> extVal{};
  std::array<uint8_t, 2> padding1{};
  std::array<uint32_t, MaxMacroSteps> macDly{};
  std::array<std::array<uint8_t, kLedStepEntrySize>, kLedStepEntries> LedStepTable{};
  std::array<uint8_t, kAuxStepEntries * kAuxStepStride> AuxStepTable{};
  std::array<uint8_t, 2> padding2{};

  bool operator==(const MacroRecord&) const = default;
};

static_assert(std::endian::native == std::endian::little, "the record's bytes are little-endian");
static_assert(std::is_trivially_copyable_v<MacroRecord> && std::is_standard_layout_v<MacroRecord>);
static_assert(sizeof(MacroRecord) == 5840);
static_assert(offsetof(MacroRecord, macName) == 0);
static_assert(offsetof(MacroRecord, rptType) == 60);
static_assert(offsetof(MacroRecord, macRpt) == 62);
static_assert(offsetof(MacroRecord, num) == 64);
static_assert(offsetof(MacroRecord, numXY) == 66);
static_assert(offsetof(MacroRecord, numWhl) == 68);
static_assert(offsetof(MacroRecord, numCpi) == 70);
static_assert(offsetof(MacroRecord, numMedia) == 72);
static_assert(offsetof(MacroRecord, numLed) == 74);
static_assert(offsetof(MacroRecord, numAux) == 75);
static_assert(offsetof(MacroRecord, YStepEn) == 76);
static_assert(offsetof(MacroRecord, YStep) == 77);
static_assert(offsetof(MacroRecord, datSpare) == 78);
static_assert(offsetof(MacroRecord, macSta) == 82);
static_assert(offsetof(MacroRecord, macVal) == 582);
static_assert(offsetof(MacroRecord, extVal) == 1082);
static_assert(offsetof(MacroRecord, macDly) == 3084);
static_assert(offsetof(MacroRecord, LedStepTable) == 5084);
static_assert(offsetof(MacroRecord, AuxStepTable) == 5424);
static_assert(offsetof(MacroRecord, padding2) == 5838);

// One step to insert. x and y are kept only for a move.
struct MacroStepValues {
  uint8_t code = 0;
  uint8_t state = 0;
  uint32_t delay = 0;
  uint16_t x = 0;
  uint16_t y = 0;
};

// Inserts a step at position (a position beyond the last step appends) and moves the later steps
// up. Returns false and leaves the record unchanged when it already holds MaxMacroSteps steps.
bool InsertRecordStep(MacroRecord& record, int position, const MacroStepValues& step);

// Removes the step at position, keeps the step counters and the lighting and auxiliary side
// tables in step with the remaining steps, and zeroes the freed slot. Returns false (record
// unchanged) when there is no step at position. No counter goes below 0 and no table is written
// outside its bounds, whatever the record holds.
bool DeleteRecordStep(MacroRecord& record, int position);

// Keeps only the key steps before first: every slot from first on is zeroed, and the lighting and
// auxiliary counts and tables are emptied.
void KeepOnlyKeySteps(MacroRecord& record, int first);

// The loop byte after choosing one of the three loop option controls.
uint8_t EncodeLoopMode(uint8_t loopByte, std::string_view optionName);

// True when the estimated device stream of the record's steps is longer than MacroDeviceBudget.
bool MacroExceedsDeviceBudget(const MacroRecord& record);

// Clamps the counts a file may carry beyond what the record can hold: the step count to
// MaxMacroSteps and the lighting and auxiliary counts to their tables.
void BoundRecordCounts(MacroRecord& record);

// The distances of a move step from its display text ("[←]:12,[↓]:34"): x starts after the
// first four characters, y five characters after the comma.
MacroExtra ParseMoveText(std::string_view utf8Text);

}  // namespace mousecfg
