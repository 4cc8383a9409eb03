// The environment's device and UI modes: every accepted value, unset, and values that name none.
#include "app/program_environment.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

TEST(ProgramEnvironmentTest, DeviceAndUiValuesNameTheirModes) {
  struct Case {
    std::optional<std::string> value;
    std::optional<DeviceMode> mode;
  };
  for (const Case& c :
       {Case{std::nullopt, DeviceMode::kReal}, Case{"", DeviceMode::kReal}, Case{"sim", DeviceMode::kSim},
        Case{"sim-receiver", DeviceMode::kSimReceiver}, Case{"sim-both", DeviceMode::kSimBoth},
        Case{"sim-ble", DeviceMode::kSimBle}, Case{"SIM", std::nullopt}, Case{"hid", std::nullopt}}) {
    EXPECT_EQ(ParseDeviceMode(c.value), c.mode) << c.value.value_or("<unset>");
  }
  EXPECT_EQ(ParseUiMode(std::nullopt), UiMode::kDrawn);
  EXPECT_EQ(ParseUiMode(""), UiMode::kDrawn);
  EXPECT_EQ(ParseUiMode("headless"), UiMode::kHeadless);
  EXPECT_EQ(ParseUiMode("Headless"), std::nullopt);
}

}  // namespace
}  // namespace mousecfg
