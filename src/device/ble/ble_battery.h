#pragma once
// The battery level as the main window shows it: "battery_Text" gets the level in decimal and
// the progress "battery_progress" the level as its value, in the background colour of
// "battery_progress2" above the low mark and in that control's fore colour at or below it.
// Plain functions, any thread.
#include <cstdint>
#include <optional>
#include <string_view>

namespace mousecfg {

inline constexpr int kBatteryLowMark = 20;
inline constexpr int kBatteryFull = 100;

struct BatteryDisplay {
  int level = 0;  // percent, 0..100
  bool AboveLowMark() const { return level > kBatteryLowMark; }
  bool operator==(const BatteryDisplay&) const = default;
};

// The battery event's text ("5A": the level in its first byte). nullopt, so nothing changes on
// screen, for a level above 100 or an empty text.
std::optional<BatteryDisplay> BatteryOfEvent(std::string_view text);

// The battery byte of the link-state answer (bit 7 charging, bits 0..6 the level): the level,
// at most 100.
BatteryDisplay BatteryOfStatusByte(std::uint8_t battery);

}  // namespace mousecfg
