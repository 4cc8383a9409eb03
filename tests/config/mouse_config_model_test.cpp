#include "config/model/mouse_config_model.h"

#include <gtest/gtest.h>

#include "config/temp_device_folder.h"

namespace mousecfg {
namespace {

constexpr const char* kTwoChips =
    "[Chip4]\nDPI_GEAR_NUM=3\n1=400,1\n2=800,2\n3=1600,3\n"
    "[Chip6]\nDPI_GEAR_NUM=3\n1=500,1\n2=1000,2\n3=2000,3\n"
    "[ChipReset4]\nprofile0=1600,800\nprofile_reset0=800,800,800\n"
    "[ChipReset6]\nprofile0=2000,2000\n";

class MouseConfigModelTest : public ::testing::Test {
 protected:
  MouseConfigModelTest() {
    folder.WriteDescription(kTwoChips);
    model.deviceFolder = folder.Path();
    for (auto& profile : model.record.dpiProfiles) profile.levels.assign(8, DpiLevel{1, 1, 0});
  }
  std::vector<int> GearsOfProfile0() const {
    std::vector<int> gears;
    for (const auto& level : model.record.dpiProfiles[0].levels) gears.push_back(level.gear);
    return gears;
  }

  TempDeviceFolder folder;
  MouseConfigModel model;
};

TEST_F(MouseConfigModelTest, ChipChangeIsNotedAgainstThePreviousReport) {
  const std::pair<int, bool> reports[] = {{4, true}, {4, false}, {6, true}, {6, false}, {4, true}};
  for (const auto& [chip, changed] : reports) {
    model.TakeChipIndex(chip);
    EXPECT_EQ(model.chipIndexChanged, changed) << chip;
    EXPECT_EQ(model.record.chipIndex, chip);
    EXPECT_EQ(model.record.gearTable.dpiText.at(1), chip == 4 ? "400" : "500");
  }
}

TEST_F(MouseConfigModelTest, ChipChangeAppliesTheSavedListsOfTheNewChipOnce) {
  model.TakeChipIndex(6);
  model.ApplyDueDpiLists();
  EXPECT_EQ(GearsOfProfile0(), (std::vector<int>{3, 3, 1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(model.chipIndexChanged);

  model.record.dpiProfiles[0].levels[0].gear = 2;
  model.ApplyDueDpiLists();
  EXPECT_EQ(GearsOfProfile0()[0], 2);
}

TEST_F(MouseConfigModelTest, ResetAppliesAndSavesTheFactoryLists) {
  model.TakeChipIndex(4);
  model.reloadFactoryDpiLists = true;
  model.ApplyDueDpiLists();
  EXPECT_EQ(GearsOfProfile0(), (std::vector<int>{2, 2, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(folder.Read("ChipReset4", "profile0"), "800,800,800,400,400,400,400,400");
  EXPECT_EQ(folder.Read("ChipReset4", "profile1"), "400,400,400,400,400,400,400,400");
  EXPECT_FALSE(model.reloadFactoryDpiLists);
}

TEST_F(MouseConfigModelTest, LedModeEnablesComeFromTheDeviceFolder) {
  IniWriteString(folder.DescriptionFile(), "LEDEN", "2", "item2,two.gif,1");
  model.LoadLedModeEnables();
  EXPECT_EQ(model.ledModeEnables.size(), static_cast<size_t>(kLedModeCount));
  EXPECT_EQ(model.ledModeEnables.at(2), (std::vector<std::string>{"item2", "two.gif", "1"}));
}

}  // namespace
}  // namespace mousecfg
