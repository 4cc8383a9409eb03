/*
 * Checks how scan codes, HID usages and key names convert into one another. ScanCodeToHidUsage and
 * HidUsageToScanCode are tested as a pair: first the forward table's hits and misses, then a round
 * trip over every scan code below 0xE100 that has a usage. ScanCodeToKeyName is tested three ways:
 * under the default US layout, under a layout installed with ScopedKeyboardLayout, and on codes
 * obtained from HidUsageToScanCode. The last two tests run MacVkAndText::VirtualKeyToHidUsage over
 * many language numbers, including numbers that have no table of their own.
 */
#include "platform/keyboard/key_codes.h"

#include <gtest/gtest.h>

#include "platform/keyboard/keyboard_layout.h"

namespace mousecfg {
namespace {

// One expected forward mapping; a usage of 255 is expected wherever the scan code has none.
struct ScanCase {
  uint32_t scanCode;
  uint8_t usage;
};

// Plain codes fit in one byte, and extended ones carry 0xE0 in the byte above: 0x1C gives 40 while
// 0xE01C gives 88. The misses show that high bits are not masked away (0x21C, 0x1E01C). They also
// show that an E0 form of a key that only has a plain form (0xE01E) gets no usage.
TEST(ScanCodeToHidUsageTest, KnownKeysAndGaps) {
  const ScanCase cases[] = {
      {0x01, 41},
      {0x02, 30},
      {0x0B, 39},
      {0x0C, 45},
      {0x0E, 42},
      {0x10, 20},
      {0x19, 19},
      {0x1C, 40},
      {0x1D, 224},
      {0x1E, 4},
      {0x26, 15},
      {0x29, 53},
      {0x2A, 225},
      {0x2B, 49},
      {0x2C, 29},
      {0x32, 16},
      {0x35, 56},
      {0x37, 85},
      {0x39, 44},
      {0x3B, 58},
      {0x44, 67},
      {0x45, 72},
      {0x46, 71},
      {0x47, 95},
      {0x4E, 87},
      {0x52, 98},
      {0x53, 99},
      {0x56, 100},
      {0x57, 68},
      {0x58, 69},
      {0x73, 135},
      {0x7E, 133},
      {0xF0, 241},
      {0xF1, 243},
      {0xF2, 242},
      {0xE01C, 88},
      {0xE01D, 228},
      {0xE035, 84},
      {0xE036, 229},
      {0xE037, 70},
      {0xE038, 230},
      {0xE045, 83},
      {0xE048, 82},
      {0xE04B, 80},
      {0xE04D, 79},
      {0xE050, 81},
      {0xE053, 76},
      {0xE05B, 227},
      {0xE05C, 231},
      {0xE05D, 101},
      // No usage: plain Right Shift, holes, the extended form of a plain-only key, codes out
      // of every range.
      {0x00, 255},
      {0x36, 255},
      {0x54, 255},
      {0x59, 255},
      {0x7F, 255},
      {0xF3, 255},
      {0xE01E, 255},
      {0xE05E, 255},
      {0xE0FF, 255},
      {0x21C, 255},
      {0x1E01C, 255},
      {0xFFFFFFFF, 255},
  };
  // The scan code is streamed in hex, so a failing row can be matched to the table above.
  for (const auto& c : cases) EXPECT_EQ(ScanCodeToHidUsage(c.scanCode), c.usage) << std::hex << c.scanCode;
}

// Only the low byte of the usage is looked up: 4, 256 + 4 and 0x1000 + 4 all give 0x1E, and 256 +
// 241 gives 0xF0 like 241. Usages 49 and 50 both give 0x2B, so the reverse mapping is not
// one-to-one. Unmapped usages give 255, and so does 256, whose low byte is 0.
TEST(HidUsageToScanCodeTest, LowByteDecidesAndHolesGiveNone) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {4, 0x1E},   {256 + 4, 0x1E}, {0x1000 + 4, 0x1E}, {41, 0x01},    {49, 0x2B},
      {50, 0x2B},  {72, 0x45},      {83, 0xE045},       {229, 0xE036}, {241, 0xF0},
      {242, 0xF2}, {243, 0xF1},     {256 + 241, 0xF0},  {0, 255},      {2, 255},
      {3, 255},    {102, 255},      {244, 255},         {255, 255},    {256, 255},
  };
  for (const auto& [usage, scan] : cases) EXPECT_EQ(HidUsageToScanCode(usage), scan) << usage;
}

// Scanning up to 0xE100 covers the whole plain byte range and every 0xE0-prefixed code, so each
// entry of the forward table is visited once.
TEST(HidUsageToScanCodeTest, EveryScanCodeWithAUsageComesBack) {
  int paired = 0;
  for (uint32_t scan = 0; scan < 0xE100; ++scan) {
    const uint8_t usage = ScanCodeToHidUsage(scan);
    if (usage == kNoHidUsage) continue;
    // Each scan code with a usage must come back unchanged. Where two usages share one scan code
    // (49 and 50), only the usage the forward table gives is checked here.
    EXPECT_EQ(HidUsageToScanCode(usage), scan) << std::hex << scan;
    ++paired;
  }
  // Adding or removing an entry of the key table changes this count along with it.
  EXPECT_EQ(paired, 110);  // every pair of the key table
}

struct NameCase {
  uint32_t scanCode;
  const char* name;
};

// Under the default layout, a key that types a character is named by that character in upper case
// (0x1E types 'a' and is named "A"). Other keys get fixed names. 0x7E shares "Num ." with 0x53.
// Codes with no name at all, such as 0x36 and 0x56, give "Unknown Key".
TEST(ScanCodeToKeyNameTest, UsLayoutNamesTypingKeysByCharacterOthersByFixedName) {
  const NameCase cases[] = {
      {0x1E, "A"},
      {0x10, "Q"},
      {0x02, "1"},
      {0x0C, "-"},
      {0x1A, "["},
      {0x29, "`"},
      {0x2B, "\\"},
      {0x35, "/"},
      {0x01, "Escape"},
      {0x0E, "BackSpace"},
      {0x0F, "Tab"},
      {0x1C, "Enter"},
      {0x1D, "L-Ctrl"},
      {0x2A, "L-Shift"},
      {0x37, "Num *"},
      {0x39, "Space"},
      {0x3A, "Caps Lock"},
      {0x3B, "F1"},
      {0x44, "F10"},
      {0x45, "Pause"},
      {0x47, "Num 7"},
      {0x4A, "Num -"},
      {0x53, "Num ."},
      {0x57, "F11"},
      {0x7E, "Num ."},
      {0xF0, "Left Click"},
      {0xF1, "Right Click"},
      {0xF2, "Middle Click"},
      {0xE01C, "Num Enter"},
      {0xE035, "Num /"},
      {0xE036, "R-Shift"},
      {0xE037, "Print Screen"},
      {0xE045, "Num Lock"},
      {0xE048, "\u2191"},
      {0xE04B, "\u2190"},
      {0xE04D, "\u2192"},
      {0xE050, "\u2193"},
      {0xE05D, "App"},
      {0x36, "Unknown Key"},
      {0x56, "Unknown Key"},
      {0xE060, "Unknown Key"},
      {0x0, "Unknown Key"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanCodeToKeyName(c.scanCode), c.name) << std::hex << c.scanCode;
}

// A layout in the manner of a French keyboard, which also types characters on keys that keep
// their fixed names.
class FrenchLikeLayout final : public KeyboardLayout {
 public:
  // Types characters on several keys that the US layout names by fixed names (Space, BackSpace,
  // keypad keys, Print Screen). It types nothing on 0x02, where the US layout types '1'.
  std::optional<char16_t> CharacterOf(uint32_t scanCode) const override {
    switch (scanCode) {
      case 0x10:
        return u'a';
      case 0x1E:
        return u'q';
      case 0x03:
        return u'\u00e9';  // é
      case 0x1A:
        return u'^';  // dead key
      case 0x39:
        return u' ';
      case 0x0E:
        return u'\b';
      case 0x37:
        return u'*';
      case 0x4E:
        return u'+';
      case 0xE037:
        return u'p';
      case 0xE035:
        return u'/';
      case 0x56:
        return u'<';
      default:
        return std::nullopt;
    }
  }
};

// With this layout installed, 0x10 is named "A" and 0x03 "É" through upper-casing. 0x56 gains the
// name "<" although it is "Unknown Key" under US, and 0x02 becomes "Unknown Key" because this
// layout types nothing there. Fixed names win over typed characters, so 0xE037 stays "Print
// Screen" instead of "P".
TEST(ScanCodeToKeyNameTest, InstalledLayoutNamesKeysThatTypeCharacters) {
  const FrenchLikeLayout layout;
  // The layout is current only until scope is destroyed at the end of the test; afterwards the US
  // layout applies again.
  const ScopedKeyboardLayout scope(layout);
  const NameCase cases[] = {
      {0x10, "A"},     {0x1E, "Q"},     {0x03, "\u00c9"},         {0x1A, "^"},
      {0xE035, "/"},   {0x56, "<"},     {0x39, "Space"},          {0x0E, "BackSpace"},
      {0x37, "Num *"}, {0x4E, "Num +"}, {0xE037, "Print Screen"}, {0x02, "Unknown Key"},
      {0x3B, "F1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanCodeToKeyName(c.scanCode), c.name) << std::hex << c.scanCode;
}

// The mouse-button usages become the 0xF0 to 0xF2 codes that carry click names. Usage 241 gives
// 0xF0, 242 gives 0xF2 and 243 gives 0xF1, so Middle and Right are ordered differently in the two
// numberings. 256 + 4 shows the upper bits are dropped before naming.
TEST(ScanCodeToKeyNameTest, MouseButtonUsagesAreNamedAsClicks) {
  EXPECT_EQ(ScanCodeToKeyName(HidUsageToScanCode(241)), "Left Click");
  EXPECT_EQ(ScanCodeToKeyName(HidUsageToScanCode(242)), "Middle Click");
  EXPECT_EQ(ScanCodeToKeyName(HidUsageToScanCode(243)), "Right Click");
  EXPECT_EQ(ScanCodeToKeyName(HidUsageToScanCode(256 + 4)), "A");
}

struct VkCase {
  uint8_t virtualKey;
  int language;
  uint8_t usage;
};

// Each row gives a virtual-key code, a language number and the usage expected for that language.
// Languages 0, 1 and 19 use the base table, where 16, 0, 223 and 250 pass through unchanged and
// 240, 241, 242 become 241, 243, 242. Other numbers remap letters and punctuation: 81 gives 20 in
// the base table but 4 for language 2.
TEST(VirtualKeyToHidUsageTest, TablesFollowTheDisplayLanguage) {
  const VkCase cases[] = {
      // Base table and languages that use it.
      {81, 1, 20},
      {65, 1, 4},
      {65, 0, 4},
      {90, 19, 29},
      {48, 1, 39},
      {49, 1, 30},
      {57, 1, 38},
      {8, 1, 42},
      {12, 1, 156},
      {41, 1, 119},
      {47, 1, 117},
      {96, 1, 98},
      {97, 1, 89},
      {105, 1, 97},
      {108, 1, 159},
      {111, 1, 84},
      {112, 1, 58},
      {123, 1, 69},
      {124, 1, 104},
      {135, 1, 115},
      {144, 1, 83},
      {165, 1, 230},
      {186, 1, 51},
      {222, 1, 52},
      {223, 1, 223},
      {240, 1, 241},
      {241, 1, 243},
      {242, 1, 242},
      {250, 1, 250},
      {16, 1, 16},
      {0, 1, 0},
      // Layouts of their own.
      {81, 2, 4},
      {65, 2, 20},
      {77, 2, 51},
      {223, 2, 56},
      {220, 2, 50},
      {187, 3, 56},
      {189, 3, 46},
      {77, 3, 51},
      {89, 4, 29},
      {90, 4, 28},
      {186, 4, 47},
      {186, 5, 47},
      {221, 6, 46},
      {89, 5, 28},
      {189, 7, 86},
      {223, 7, 46},
      {65, 7, 4},
      {187, 9, 47},
      {223, 9, 85},
      {89, 15, 29},
      {191, 15, 46},
      {219, 16, 46},
      {219, 21, 46},
      {187, 21, 45},
      {223, 18, 85},
      {186, 18, 51},
      {65, 20, 20},
      {77, 20, 16},
      {187, 20, 56},
      {191, 22, 45},
      {223, 22, 46},
      // Languages without a table of their own use the base table, not a table of zeros or
      // raw codes (which would turn letters into function keys).
      {65, 8, 4},
      {13, 8, 40},
      {65, 23, 4},
      {65, 28, 4},
      {65, 29, 4},
      {65, -1, 4},
  };
  // The tables object is const, so each lookup leaves it unchanged and one instance serves every
  // row.
  const MacVkAndText tables;
  for (const auto& c : cases)
    EXPECT_EQ(tables.VirtualKeyToHidUsage(c.virtualKey, c.language), c.usage)
        << "vk " << int(c.virtualKey) << " language " << c.language;
}

// 16, 240 and 250 are checked for every language number from -1 to 29. This covers languages with
// a table of their own as well as those that fall back to the base table.
TEST(VirtualKeyToHidUsageTest, ModifierAndMouseCodesAreTheSameInEveryLanguage) {
  const MacVkAndText tables;
  for (int language = -1; language <= 29; ++language) {
    EXPECT_EQ(tables.VirtualKeyToHidUsage(16, language), 16) << language;
    EXPECT_EQ(tables.VirtualKeyToHidUsage(240, language), 241) << language;
    EXPECT_EQ(tables.VirtualKeyToHidUsage(250, language), 250) << language;
  }
}

}  // namespace
}  // namespace mousecfg
