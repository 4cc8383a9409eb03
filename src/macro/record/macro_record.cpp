#include "macro/record/macro_record.h"

#include <algorithm>
#include <cstring>

#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

int StepCount(const MacroRecord& r) { return std::min<int>(r.num, MaxMacroSteps); }

template <typename T>
void DecrementCounter(T& counter) {
  if (counter > 0) --counter;
}

void ClearStep(MacroRecord& r, int i) {
  r.macSta[i] = 0;
  r.macVal[i] = 0;
  r.extVal[i] = {};
  r.macDly[i] = 0;
}

void CopyStep(MacroRecord& r, int from, int to) {
  r.macSta[to] = r.macSta[from];
  r.macVal[to] = r.macVal[from];
  r.extVal[to] = r.extVal[from];
  r.macDly[to] = r.macDly[from];
}

// A side table whose entry k belongs to the k-th step of one code (its extra X is k).
struct SideTable {
  uint8_t* base;
  int entries;
  int stride;
  int entrySize;
  uint8_t* Entry(int k) const { return base + static_cast<ptrdiff_t>(k) * stride; }
};

// After the step at position leaves, the later steps of the same code point one entry lower and
// their entries move down with them; the entry freed at the end is cleared.
template <typename Count>
void CloseSideTableGap(MacroRecord& r, int position, int count, uint8_t code, Count& used,
                       const SideTable& table) {
  DecrementCounter(used);
  const int freed = used;
  for (int q = position + 1; q < count; ++q) {
    if (r.macVal[q] != code || r.extVal[q].x == 0) continue;
    const int x = --r.extVal[q].x;
    if (x + 1 < table.entries) std::memcpy(table.Entry(x), table.Entry(x + 1), table.entrySize);
  }
  if (freed < table.entries) std::memset(table.Entry(freed), 0, table.entrySize);
}

}  // namespace

bool InsertRecordStep(MacroRecord& r, int position, const MacroStepValues& step) {
  const int count = StepCount(r);
  if (count >= MaxMacroSteps) return false;
  const int p = std::clamp(position, 0, count);
  for (int i = count; i > p; --i) CopyStep(r, i - 1, i);
  r.num = static_cast<uint16_t>(count + 1);
  r.macSta[p] = step.state;
  r.macVal[p] = step.code;
  r.macDly[p] = step.delay;
  r.extVal[p] = {};
  if (step.code == MacroStepCode::StepMove) {
    r.extVal[p] = {step.x, step.y};
    ++r.numXY;
  }
  return true;
}

bool DeleteRecordStep(MacroRecord& r, int position) {
  const int count = StepCount(r);
  if (position < 0 || position >= count) return false;
  r.num = static_cast<uint16_t>(count - 1);
  switch (r.macVal[position]) {
    case MacroStepCode::StepMove:
      DecrementCounter(r.numXY);
      break;
    case MacroStepCode::StepWheel:
      DecrementCounter(r.numWhl);
      break;
    case MacroStepCode::StepDpi:
      DecrementCounter(r.numCpi);
      break;
    case MacroStepCode::StepMedia:
      DecrementCounter(r.numMedia);
      break;
    case MacroStepCode::StepLed:
      CloseSideTableGap(r, position, count, MacroStepCode::StepLed, r.numLed,
                        {r.LedStepTable[0].data(), kLedStepEntries, kLedStepEntrySize, kLedStepEntrySize});
      break;
    case MacroStepCode::StepAux:
      CloseSideTableGap(r, position, count, MacroStepCode::StepAux, r.numAux,
                        {r.AuxStepTable.data(), kAuxStepEntries, kAuxStepStride, kAuxStepEntrySize});
      break;
    default:
      break;
  }
  for (int i = position + 1; i < count; ++i) CopyStep(r, i, i - 1);
  ClearStep(r, count - 1);
  return true;
}

uint8_t EncodeLoopMode(uint8_t loopByte, std::string_view optionName) {
  if (optionName == kOptCycleUntilRelease) return static_cast<uint8_t>((loopByte & 0xF8) + 1);
  if (optionName == kOptCycleUntilClick) return static_cast<uint8_t>((loopByte & 0xF8) + 2);
  return static_cast<uint8_t>(loopByte & 0xF4);
}

bool MacroExceedsDeviceBudget(const MacroRecord& r) {
  const int count = StepCount(r);
  if (count == 0) return false;
  int cost = 4;
  int size = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t code = r.macVal[i];
    const uint32_t delay = r.macDly[i];
    if (code >= 4 && code <= 236)
      size = delay <= 127 ? 1 : 5;
    else if (code == MacroStepCode::StepDpi)
      size = delay == 0 ? 1 : 5;
    else if (code == MacroStepCode::StepMove)
      size = delay <= 255 ? 5 : 9;
    cost += 1 + size;
  }
  return cost > MacroDeviceBudget;
}

void KeepOnlyKeySteps(MacroRecord& r, int first) {
  for (int i = std::max(first, 0); i < MaxMacroSteps; ++i) ClearStep(r, i);
  r.numLed = r.numAux = 0;
  r.LedStepTable = {};
  r.AuxStepTable = {};
}

void BoundRecordCounts(MacroRecord& r) {
  r.num = std::min<uint16_t>(r.num, MaxMacroSteps);
  r.numLed = std::min<uint8_t>(r.numLed, kLedStepEntries);
  r.numAux = std::min<uint8_t>(r.numAux, kAuxStepEntries);
}

MacroExtra ParseMoveText(std::string_view utf8Text) {
  const std::u16string text = Utf8ToUtf16(utf8Text);
  auto numberAt = [&](size_t start) -> uint16_t {
    if (start >= text.size()) return 0;
    return static_cast<uint16_t>(
        std::clamp(ParseCInt(Utf16ToUtf8(std::u16string_view(text).substr(start))), 0, kMaxMoveDistance));
  };
  MacroExtra extra;
  extra.x = numberAt(4);
  const size_t comma = text.find(u',');
  if (comma != std::u16string::npos) extra.y = numberAt(comma + 5);
  return extra;
}

}  // namespace mousecfg
