// The sample device folder and the key-function texts shipped in res/ are complete.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "config/description/device_features.h"
#include "config/dpi/dpi_gears.h"
#include "config/keys/key_function_texts.h"
#include "platform/ini/ini.h"

namespace mousecfg {
namespace {

const fs::path kResources = MOUSECFG_SOURCE_RES;
const fs::path kSampleDevice = kResources / "MouseVanta" / "MouseA";
constexpr int kSampleChips[] = {4, 6};

MouseConfigRecord SampleRecord(int chip) {
  MouseConfigRecord record;
  record.chipIndex = chip;
  record.LoadDeviceFeatures(kSampleDevice);
  return record;
}

TEST(SampleResourcesTest, StartupKeysArePresent) {
  const fs::path file = DeviceFeatureFile(kSampleDevice);
  for (const auto& [section, key] : {std::pair{"Init", "MutexName"},
                                     {"Config", "ResPath"},
                                     {"Config", "PreResPath1"},
                                     {"Config", "PreResPath2"}})
    EXPECT_NE(IniReadString(file, section, key), "") << section << " " << key;
}

TEST(SampleResourcesTest, DescribesTwentyButtonsAndFourteenLightingModes) {
  const auto record = SampleRecord(4);
  EXPECT_EQ(record.KeyNum, 20);
  EXPECT_GE(record.MaxKeyNum, record.KeyNum);
  EXPECT_GE(record.WriteTimes, 1);
  EXPECT_GE(record.UI_DPI_GEAR_NUM, 1);
  EXPECT_LE(record.UI_DPI_GEAR_NUM, kDpiLevelCount);
  std::set<int> positions(record.keyPositions.begin(), record.keyPositions.end());
  EXPECT_EQ(positions.size(), 20u);
  EXPECT_EQ(*positions.begin(), 1);
  EXPECT_EQ(*positions.rbegin(), 20);
  std::set<int> modes;
  for (const auto& [index, mode] : record.ledModeMap) modes.insert(mode);
  EXPECT_EQ(modes.size(), 14u);
  EXPECT_EQ(modes.count(0), 0u);
  EXPECT_EQ(record.ledModeMask, 0x3FFF);
}

TEST(SampleResourcesTest, EveryLightingModeHasAFullVisibilityList) {
  LedModeEnableTable table;
  LoadLedModeEnables(table, kSampleDevice);
  for (int mode = 0; mode < kLedModeCount; ++mode) {
    const auto& fields = table.at(mode);
    ASSERT_GE(fields.size(), static_cast<size_t>(kLedEnableFieldCount)) << mode;
    EXPECT_NE(fields[0], "") << mode;
    EXPECT_NE(fields[1], "") << mode;
    for (size_t f = 2; f < fields.size(); ++f)
      EXPECT_TRUE(fields[f] == "0" || fields[f] == "1") << mode << " field " << f;
  }
}

TEST(SampleResourcesTest, ChipsHaveGearsAndListsNamingThem) {
  for (const int chip : kSampleChips) {
    auto record = SampleRecord(chip);
    EXPECT_GT(record.DPI_GEAR_NUM, 0) << chip;
    for (const auto prefix : {kSavedDpiListPrefix, kFactoryDpiListPrefix}) {
      for (auto& profile : record.dpiProfiles) profile.levels.assign(kDpiLevelCount, DpiLevel{});
      LoadDpiTables(record, kSampleDevice, prefix);
      for (int p = 0; p < kProfileCount; ++p)
        for (int j = 0; j < kDpiLevelCount; ++j)
          EXPECT_NE(record.dpiProfiles[p].levels[j].gear, 0)
              << "chip " << chip << " " << prefix << p << " level " << j;
    }
  }
}

nlohmann::json SampleLanguageText() {
  const auto text = ReadWholeFile(kResources / "MouseVanta" / "Language" / "LanguageText.json");
  EXPECT_TRUE(text.has_value());
  return nlohmann::json::parse(text.value_or("{}"));
}

TEST(SampleResourcesTest, EveryChooserFunctionHasItsListItemNameAndCaption) {
  MouseConfigRecord record;
  record.LoadFunctionTexts(SampleLanguageText());
  std::set<int> chooserCodes = {0,  1,  2,  3,  4,  5,  6,  10, 11,  12,  16,
                                21, 22, 23, 24, 25, 26, 50, 51, 100, 101, 102};
  for (int code = 29; code <= 39; ++code) chooserCodes.insert(code);
  for (int code = 103; code <= 110; ++code) chooserCodes.insert(code);
  for (const int code : chooserCodes) {
    const std::string listText = record.GetKeyFunctionListText(code);
    const std::string prefix = "ItemValue" + std::to_string(code) + "_";
    EXPECT_EQ(listText.rfind(prefix, 0), 0u) << code << ": " << listText;
    EXPECT_GT(listText.size(), prefix.size()) << code;
    EXPECT_NE(record.GetKeyFunctionText(code), "") << code;
  }
  EXPECT_EQ(record.GetKeyFunctionListText(10), "ItemValue10_ReportRate");
  for (const auto& [code, texts] : record.functionTexts) EXPECT_LT(code, kFirstMacroFunctionCode);

  const auto device = SampleRecord(4);
  for (int n = 0; n < device.KeyNum; ++n)
    EXPECT_TRUE(record.functionTexts.contains(device.keyDefaults[n])) << "button " << n;
}

}  // namespace
}  // namespace mousecfg
