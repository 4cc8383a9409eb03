#include "macro/exchange/dat_record.h"

#include <string>

#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

constexpr int kStepsStart = 81;
constexpr int kStepBytes = 8;
constexpr int kLedTableStart = 4081;

// Groups are three characters (UTF-16 units, as the profile calls deliver the text), not three
// bytes: a stray non-ASCII character must not shift every later field.
class DatGroups {
 public:
  explicit DatGroups(std::string_view text) : text_(Utf8ToUtf16(text)) {}

  // The group's value as the C library reads a number; a missing group reads 0.
  int Value(int i) const {
    const size_t start = static_cast<size_t>(i) * 3;
    if (start >= text_.size()) return 0;
    // Only an ASCII unit can take part in a number; any other ends it, as its UTF-8 bytes would.
    char ascii[3];
    size_t n = 0;
    for (const char16_t unit : std::u16string_view(text_).substr(start, 3))
      ascii[n++] = unit < 0x80 ? static_cast<char>(unit) : '\x80';
    return ParseCInt(std::string_view(ascii, n));
  }
  uint8_t Byte(int i) const { return static_cast<uint8_t>(Value(i)); }
  uint16_t Word(int i) const { return static_cast<uint16_t>(Value(i) + 256 * Value(i + 1)); }

 private:
  std::u16string text_;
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
