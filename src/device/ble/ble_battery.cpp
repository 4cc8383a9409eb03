#include "device/ble/ble_battery.h"

#include <algorithm>
#include <array>

#include "platform/text/hex.h"

namespace mousecfg {
namespace {

constexpr std::uint8_t kLevelBits = 0x7F;  // bit 7: charging

}  // namespace

std::optional<BatteryDisplay> BatteryOfEvent(std::string_view text) {
  if (text.empty()) return std::nullopt;  // no level at all (it would decode as 16)
  std::array<std::uint8_t, 1> level{};
  HexTextToBytes(text, level);
  if (level[0] > kBatteryFull) return std::nullopt;
  return BatteryDisplay{level[0]};
}

BatteryDisplay BatteryOfStatusByte(std::uint8_t battery) {
  return {std::min<int>(battery & kLevelBits, kBatteryFull)};
}

}  // namespace mousecfg
