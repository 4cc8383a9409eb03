#include "macro/exchange/dat_record.h"

#include <algorithm>
#include <string>

#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

constexpr int kStepsStart = 81;
constexpr int kStepBytes = 8;
constexpr int kLedTableStart = 4081;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Groups are three characters (UTF-16 units, as the profile calls deliver the text), not three
// bytes: a stray non-ASCII character must not shift every later field. Only an ASCII unit can take
// part in a number; any other ends it, as its UTF-8 bytes would. So the text is kept as one byte
// per unit, every non-ASCII unit as 0x80; a text of ASCII alone (every file the program meets) is
// that already.
class DatGroups {
 public:
  explicit DatGroups(std::string_view text) : units_(text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      return;
    const std::u16string wide = Utf8ToUtf16(text);
    mapped_.resize(wide.size());
    std::transform(wide.begin(), wide.end(), mapped_.begin(),
                   [](char16_t unit) { return unit < 0x80 ? static_cast<char>(unit) : '\x80'; });
    units_ = mapped_;
  }
  DatGroups(const DatGroups&) = delete;  // units_ may point into mapped_
  DatGroups& operator=(const DatGroups&) = delete;

  // The group's value as the C library reads a number; a missing group reads 0. Files hold three
  // digits in nearly every group: those are read at once, a record being 4421 groups.
  int Value(int i) const {
    const size_t start = static_cast<size_t>(i) * 3;
    if (start >= units_.size()) return 0;
    const std::string_view group = units_.substr(start, 3);
    if (group.size() == 3 && IsDigit(group[0]) && IsDigit(group[1]) && IsDigit(group[2]))
      return (group[0] - '0') * 100 + (group[1] - '0') * 10 + (group[2] - '0');
    return ParseCInt(group);
  }
  uint8_t Byte(int i) const { return static_cast<uint8_t>(Value(i)); }
  uint16_t Word(int i) const { return static_cast<uint16_t>(Value(i) + 256 * Value(i + 1)); }

 private:
  std::string mapped_;
  std::string_view units_;
};

}  // namespace

MacroRecord DecodeDatRecord(std::string_view text, const std::function<uint8_t(uint8_t)>& virtualKeyToUsage) {
  const DatGroups g(text);
  MacroRecord r;
  for (int k = 0; k < kMacroNameUnits; ++k)
    r.macName[k] = static_cast<char16_t>(g.Byte(2 * k) | (g.Byte(2 * k + 1) << 8));
  r.rptType = g.Byte(60);
  r.macRpt = g.Word(61);
  r.num = g.Word(63);
  r.numXY = g.Word(65);
  r.numWhl = g.Word(67);
  r.numCpi = g.Word(69);
  r.numMedia = g.Word(71);
  r.numLed = g.Byte(73);
  r.numAux = g.Byte(74);
  r.YStepEn = g.Byte(75);
  r.YStep = g.Byte(76);
  for (int k = 0; k < 4; ++k) r.datSpare[k] = g.Byte(77 + k);
  for (int s = 0; s < MaxMacroSteps; ++s) {
    const int at = kStepsStart + kStepBytes * s;
    r.macSta[s] = g.Byte(at);
    r.macVal[s] = virtualKeyToUsage(g.Byte(at + 1));
    r.extVal[s] = {g.Word(at + 2), g.Word(at + 4)};
    r.macDly[s] = static_cast<uint32_t>(g.Value(at + 6) + 256 * g.Value(at + 7));
  }
  for (int e = 0; e < kLedStepEntries; ++e)
    for (int b = 0; b < kLedStepEntrySize; ++b)
      r.LedStepTable[e][b] = g.Byte(kLedTableStart + e * kLedStepEntrySize + b);
  BoundRecordCounts(r);
  return r;
}

}  // namespace mousecfg
