#include <gtest/gtest.h>

#include "config/record/mouse_config_record.h"

namespace mousecfg {
namespace {

TEST(MouseConfigRecord, StartsEmptyWithTheDefaultGearStep) {
  const MouseConfigRecord record;
  EXPECT_EQ(record.GEAR_STEP, 50);
  EXPECT_EQ(record.WriteTimes, 0);
  EXPECT_TRUE(record.keyMaps.empty());
  EXPECT_TRUE(record.gearTable.dpiText.empty());
  for (const auto& profile : record.dpiProfiles) EXPECT_TRUE(profile.levels.empty());
  for (const auto& profile : record.ledModes)
    for (const auto& mode : profile) EXPECT_TRUE(mode.colours.empty());
  EXPECT_EQ(record.profileStamps, (std::array<uint16_t, 4>{0, 0, 0, 0}));
}

TEST(KeyMap, HoldsTheTwentyButtonsByControlName) {
  const KeyMap map = FreshKeyMap();
  ASSERT_EQ(map.size(), 20u);
  for (int n = 0; n < 20; ++n) {
    const auto& entry = map.at("btn_MouseKey_Click" + std::to_string(n));
    EXPECT_EQ(entry.text, "InitNull");
    EXPECT_EQ(entry.functionCode, 0);
    EXPECT_TRUE(entry.macGuid.empty());
  }
  const std::pair<std::string, int> names[] = {{"btn_MouseKey_Click0", 0},
                                               {"btn_MouseKey_Click19", 19},
                                               {"btn_MouseKey_Click", -1},
                                               {"btn_MouseKey_Click1x", -1},
                                               {"btn_Other3", -1}};
  for (const auto& [name, index] : names) EXPECT_EQ(KeyButtonIndex(name), index) << name;
}

}  // namespace
}  // namespace mousecfg
