#include <gtest/gtest.h>

#include "config/config_test_support.h"
#include "config/files/mouse_config_file.h"
#include "config/model/mouse_config_model.h"
#include "platform/ini/ini.h"

namespace mousecfg {
namespace {

// The sample device as shipped: its configuration saves back unchanged, and its DPI levels name
// the gears of the description's factory DPI lists.
TEST(ConfigSaving, SampleDeviceSavesItsConfigurationAndDpiLists) {
  TempDeviceFolder folder;
  const fs::path sample = testing_support::SampleDeviceFolder() / "Config";
  fs::copy_file(sample / "DeviceFeature.ini", folder.DescriptionFile());
  fs::copy_file(sample / kMouseConfigFileName, folder.Path() / "Config" / kMouseConfigFileName);
  MouseConfigModel model;
  model.deviceFolder = folder.Path();
  model.TakeChipIndex(4);
  model.record.Load(folder.Path());
  for (int p = 0; p < kProfileCount; ++p)
    IniDeleteKey(folder.DescriptionFile(), "ChipReset4", "profile" + std::to_string(p));

  model.SaveConfigAndDpiTables();

  EXPECT_EQ(ReadWholeFile(folder.Path() / "Config" / kMouseConfigFileName).value_or(""),
            testing_support::SampleConfigText());
  for (int p = 0; p < kProfileCount; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(folder.Read("ChipReset4", "profile" + std::to_string(p)),
              folder.Read("ChipReset4", "profile_reset" + std::to_string(p)));
  }
}

}  // namespace
}  // namespace mousecfg
