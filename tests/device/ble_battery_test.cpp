// The battery level of a Bluetooth battery event as the main window shows it.
#include "device/ble/ble_battery.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

// The texts are hex. 0x15 (21) is above the low mark and 0x14 (20) is not. 0x64 (100) is the
// highest level shown, and 0x65 or more gives nothing. With two bytes only the first counts, so
// "00 5A" shows 0.
TEST(BleBattery, TheEventsLevelInTheColourOfItsRangeAndNothingForAnImpossibleLevel) {
  struct Case {
    const char* text;
    std::optional<BatteryDisplay> shown;
    bool aboveLowMark;
  };
  const Case cases[] = {
      {"5A", BatteryDisplay{90}, true},    {"5a", BatteryDisplay{90}, true},
      {"15", BatteryDisplay{21}, true},    {"14", BatteryDisplay{20}, false},
      {"00 5A", BatteryDisplay{0}, false}, {"64", BatteryDisplay{100}, true},
      {"65", std::nullopt, false},         {"C8", std::nullopt, false},
      {"", std::nullopt, false},
  };
  for (const Case& c : cases) {
    const auto shown = BatteryOfEvent(c.text);
    EXPECT_EQ(shown, c.shown) << '"' << c.text << '"';
    // The low mark is checked only when a level is shown.
    if (shown) EXPECT_EQ(shown->AboveLowMark(), c.aboveLowMark) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace mousecfg
