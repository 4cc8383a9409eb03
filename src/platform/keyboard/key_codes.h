#pragma once
// Conversions between the code spaces keys travel in:
// - scan code: the set-1 make code a keyboard hook reports (1..0x7F), 0xE000 + low byte for an
//   extended key; the pseudo codes 0xF0, 0xF1, 0xF2 are the left, right and middle mouse button;
// - HID usage: keyboard page 7 as records, macros and the mouse hold it; 241 left, 242 middle,
//   243 right mouse button; 255 = none;
// - virtual-key code: as imported macro files hold it (240 left, 241 right mouse button);
// - key name: UTF-8 text for the user.
#include <cstdint>
#include <string>

namespace mousecfg {

inline constexpr uint8_t kNoHidUsage = 255;
inline constexpr uint32_t kNoScanCode = 255;
inline constexpr const char* kUnknownKeyName = "Unknown Key";

// 255 when the scan code has no usage.
uint8_t ScanCodeToHidUsage(uint32_t scanCode);
// Looks at the low byte only, so a recorded-key function code (256 + usage) can be passed whole.
// 255 when the usage has no scan code.
uint32_t HidUsageToScanCode(uint32_t code);
// The current keyboard layout's character (upper case) for typing keys, the fixed name for
// every other key, "Unknown Key" for a code that has neither.
std::string ScanCodeToKeyName(uint32_t scanCode);

// Virtual-key code -> HID usage by the keyboard layout of a display language. One member per
// layout table; each returns a code its table does not list unchanged.
class MacVkAndText {
 public:
  virtual ~MacVkAndText() = default;

  // The table of the display language (language index 0..28); languages without a table of
  // their own, and indexes outside 0..28, use the base table.
  uint8_t VirtualKeyToHidUsage(uint8_t virtualKey, int languageIndex) const;

  uint8_t BaseTable(uint8_t virtualKey) const;
  uint8_t FrenchTable(uint8_t virtualKey) const;
  uint8_t BilingualTable(uint8_t virtualKey) const;
  uint8_t GermanTable(uint8_t virtualKey) const;
  uint8_t SpanishItalianTable(uint8_t virtualKey) const;
  uint8_t RussianTable(uint8_t virtualKey) const;
  uint8_t PortugueseTable(uint8_t virtualKey) const;
  uint8_t CzechTable(uint8_t virtualKey) const;
  uint8_t SwedishDanishTable(uint8_t virtualKey) const;
  uint8_t BrazilianTable(uint8_t virtualKey) const;
  uint8_t BelgianDutchTable(uint8_t virtualKey) const;
  uint8_t SlovenianTable(uint8_t virtualKey) const;
};

}  // namespace mousecfg
