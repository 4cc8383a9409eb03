#include <gtest/gtest.h>

#include "config/config_test_support.h"
#include "config/files/json_file.h"
#include "config/files/mouse_config_file.h"
#include "config/model/mouse_config_model.h"
#include "platform/ini/ini.h"

namespace mousecfg {
namespace {

TEST(ConfigSaving, SavesTheConfigurationAndTheDpiListsOfTheCurrentChip) {
  TempDeviceFolder folder;
  folder.WriteDescription("[Chip2]\nDPI_GEAR_NUM=3\n1=400,1\n2=800,2\n3=1600,3\n");
  MouseConfigModel model;
  model.deviceFolder = folder.Path();
  model.TakeChipIndex(2);
  ASSERT_TRUE(model.record.FromJson(testing_support::SampleConfigDocument()));
  model.record.dpiProfiles[1].levels[0].gear = 3;
  for (auto& level : model.record.dpiProfiles[2].levels) level.gear = 2;

  model.SaveConfigAndDpiTables();

  EXPECT_EQ(ReadWholeFile(folder.Path() / "Config/MouseConfig.json").value_or(""),
            JsonFileText(model.record.ToJson()));
  EXPECT_EQ(folder.Read("ChipReset2", "profile1").substr(0, 5), "1600,");
  EXPECT_EQ(folder.Read("ChipReset2", "profile2"), "800,800,800,800,800,800,800,800");
}

}  // namespace
}  // namespace mousecfg
