#include "platform/keyboard/key_codes.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/keyboard/keyboard_layout.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr uint32_t kExtendedBase = 0xE000;

struct ScanUsage {
  uint32_t scanCode;
  uint8_t usage;
};

// Set-1 scan codes and their HID keyboard usages; mouse buttons as pseudo codes.
constexpr ScanUsage kScanUsages[] = {
    {0x01, 41},    {0x02, 30},   {0x03, 31},    {0x04, 32},    {0x05, 33},    {0x06, 34},   {0x07, 35},
    {0x08, 36},    {0x09, 37},   {0x0A, 38},    {0x0B, 39},    {0x0C, 45},    {0x0D, 46},   {0x0E, 42},
    {0x0F, 43},    {0x10, 20},   {0x11, 26},    {0x12, 8},     {0x13, 21},    {0x14, 23},   {0x15, 28},
    {0x16, 24},    {0x17, 12},   {0x18, 18},    {0x19, 19},    {0x1A, 47},    {0x1B, 48},   {0x1C, 40},
    {0x1D, 224},   {0x1E, 4},    {0x1F, 22},    {0x20, 7},     {0x21, 9},     {0x22, 10},   {0x23, 11},
    {0x24, 13},    {0x25, 14},   {0x26, 15},    {0x27, 51},    {0x28, 52},    {0x29, 53},   {0x2A, 225},
    {0x2B, 49},    {0x2C, 29},   {0x2D, 27},    {0x2E, 6},     {0x2F, 25},    {0x30, 5},    {0x31, 17},
    {0x32, 16},    {0x33, 54},   {0x34, 55},    {0x35, 56},    {0x37, 85},    {0x38, 226},  {0x39, 44},
    {0x3A, 57},    {0x3B, 58},   {0x3C, 59},    {0x3D, 60},    {0x3E, 61},    {0x3F, 62},   {0x40, 63},
    {0x41, 64},    {0x42, 65},   {0x43, 66},    {0x44, 67},    {0x45, 72},    {0x46, 71},   {0x47, 95},
    {0x48, 96},    {0x49, 97},   {0x4A, 86},    {0x4B, 92},    {0x4C, 93},    {0x4D, 94},   {0x4E, 87},
    {0x4F, 89},    {0x50, 90},   {0x51, 91},    {0x52, 98},    {0x53, 99},    {0x56, 100},  {0x57, 68},
    {0x58, 69},    {0x73, 135},  {0x7E, 133},   {0xF0, 241},   {0xF1, 243},   {0xF2, 242},  {0xE01C, 88},
    {0xE01D, 228}, {0xE035, 84}, {0xE036, 229}, {0xE037, 70},  {0xE038, 230}, {0xE045, 83}, {0xE047, 74},
    {0xE048, 82},  {0xE049, 75}, {0xE04B, 80},  {0xE04D, 79},  {0xE04F, 77},  {0xE050, 81}, {0xE051, 78},
    {0xE052, 73},  {0xE053, 76}, {0xE05B, 227}, {0xE05C, 231}, {0xE05D, 101},
};

struct ScanTables {
  std::array<uint8_t, 256> plain{};     // scan code 0x00..0xFF -> usage
  std::array<uint8_t, 256> extended{};  // 0xE000 + n -> usage
  std::array<uint32_t, 256> byUsage{};  // usage -> scan code
};

constexpr ScanTables BuildScanTables() {
  ScanTables t;
  t.plain.fill(kNoHidUsage);
  t.extended.fill(kNoHidUsage);
  t.byUsage.fill(kNoScanCode);
  for (const auto& [scan, usage] : kScanUsages) {
    if (scan >= kExtendedBase)
      t.extended[scan - kExtendedBase] = usage;
    else
      t.plain[scan] = usage;
    t.byUsage[usage] = scan;
  }
  t.byUsage[50] = 0x2B;  // non-US # shares the key of usage 49
  return t;
}

constexpr ScanTables kScanTables = BuildScanTables();

struct FixedName {
  uint32_t scanCode;
  std::string_view name;
};

constexpr FixedName kFixedNames[] = {
    {0x01, "Escape"},
    {0x0E, "BackSpace"},
    {0x0F, "Tab"},
    {0x1C, "Enter"},
    {0x1D, "L-Ctrl"},
    {0x2A, "L-Shift"},
    {0x35, "/"},
    {0x37, "Num *"},
    {0x38, "L-Alt"},
    {0x39, "Space"},
    {0x3A, "Caps Lock"},
    {0x3B, "F1"},
    {0x3C, "F2"},
    {0x3D, "F3"},
    {0x3E, "F4"},
    {0x3F, "F5"},
    {0x40, "F6"},
    {0x41, "F7"},
    {0x42, "F8"},
    {0x43, "F9"},
    {0x44, "F10"},
    {0x45, "Pause"},
    {0x46, "Scroll Lock"},
    {0x47, "Num 7"},
    {0x48, "Num 8"},
    {0x49, "Num 9"},
    {0x4A, "Num -"},
    {0x4B, "Num 4"},
    {0x4C, "Num 5"},
    {0x4D, "Num 6"},
    {0x4E, "Num +"},
    {0x4F, "Num 1"},
    {0x50, "Num 2"},
    {0x51, "Num 3"},
    {0x52, "Num 0"},
    {0x53, "Num ."},
    {0x57, "F11"},
    {0x58, "F12"},
    {0x7E, "Num ."},
    {0xF0, "Left Click"},
    {0xF1, "Right Click"},
    {0xF2, "Middle Click"},
    {0xE01C, "Num Enter"},
    {0xE01D, "R-Ctrl"},
    {0xE035, "Num /"},
    {0xE036, "R-Shift"},
    {0xE037, "Print Screen"},
    {0xE038, "R-Alt"},
    {0xE045, "Num Lock"},
    {0xE047, "Home"},
    {0xE048, "\u2191"},
    {0xE049, "Page Up"},
    {0xE04B, "\u2190"},
    {0xE04D, "\u2192"},
    {0xE04F, "End"},
    {0xE050, "\u2193"},
    {0xE051, "Page Down"},
    {0xE052, "Insert"},
    {0xE053, "Delete"},
    {0xE05B, "L-Win"},
    {0xE05C, "R-Win"},
    {0xE05D, "App"},
};

// Keys that keep their fixed name even when the layout gives them a character.
constexpr uint32_t kAlwaysFixedName[] = {0x01, 0x0E, 0x0F, 0x1C, 0x37, 0x39, 0x46, 0x4A, 0x4E, 0xE037};

bool AlwaysFixedName(uint32_t scanCode) {
  for (const auto code : kAlwaysFixedName)
    if (code == scanCode) return true;
  return false;
}

std::string FixedKeyName(uint32_t scanCode) {
  for (const auto& entry : kFixedNames)
    if (entry.scanCode == scanCode) return std::string(entry.name);
  return kUnknownKeyName;
}

}  // namespace

uint8_t ScanCodeToHidUsage(uint32_t scanCode) {
  if (scanCode < 0x100) return kScanTables.plain[scanCode];
  if (scanCode >= kExtendedBase && scanCode < kExtendedBase + 0x100)
    return kScanTables.extended[scanCode - kExtendedBase];
  return kNoHidUsage;
}

uint32_t HidUsageToScanCode(uint32_t code) { return kScanTables.byUsage[code & 0xFF]; }

std::string ScanCodeToKeyName(uint32_t scanCode) {
  if (!AlwaysFixedName(scanCode)) {
    if (const auto c = CurrentKeyboardLayout().CharacterOf(scanCode))
      return Utf16ToUtf8(std::u16string(1, UpperCaseKeyCharacter(*c)));
  }
  return FixedKeyName(scanCode);
}

}  // namespace mousecfg
