#include "config/description/device_features.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "config/description/profile_stamp.h"
#include "config/dpi/dpi_gears.h"
#include "config/temp_device_folder.h"

namespace mousecfg {
namespace {

MouseConfigRecord LoadedFrom(const std::string& description) {
  TempDeviceFolder folder;
  folder.WriteDescription(description);
  MouseConfigRecord record;
  record.LoadDeviceFeatures(folder.Path());
  return record;
}

TEST(LoadDeviceFeaturesTest, WriteTimesBelowOneMeansFour) {
  const std::pair<const char*, int> cases[] = {
      {"", 4},
      {"WriteTimes=0\n", 4},
      {"WriteTimes=-2\n", 4},
      {"WriteTimes=3\n", 3},
      {"WriteTimes=1\n", 1},
      {"WriteTimes=abc\n", 4},
  };
  for (const auto& [config, expected] : cases)
    EXPECT_EQ(LoadedFrom(std::string("[Config]\n") + config).WriteTimes, expected) << config;
}

TEST(LoadDeviceFeaturesTest, LightingModeMapAndMask) {
  struct Case {
    const char* ledmap;
    std::map<int, int> differingModes;  // every other mode maps to 0
    uint16_t mask;
  };
  const Case cases[] = {
      {"LED0_MAP=1\nLED1_MAP=3\n", {{0, 1}, {1, 3}}, 0x0005},
      {"LED5_MAP=257\n", {{5, 1}}, 0x0001},
      {"LED2_MAP=16\nLED3_MAP=17\nLED4_MAP=255\n", {{2, 16}, {3, 17}, {4, 255}}, 0x8000},
      {"LED13_MAP=-1\nLED14_MAP=2\n", {{13, 255}}, 0x0000},
      {"", {}, 0x0000},
  };
  for (const auto& c : cases) {
    const auto record = LoadedFrom(std::string("[LEDMAP]\n") + c.ledmap);
    std::map<int, int> expected;
    for (int i = 0; i < kLedModeCount; ++i) expected[i] = 0;
    for (const auto& [mode, value] : c.differingModes) expected[mode] = value;
    EXPECT_EQ(record.ledModeMap, expected) << c.ledmap;
    EXPECT_EQ(record.ledModeMask, c.mask) << c.ledmap;
  }
}

std::string KeyMapSection(int keyNum, int keysListed) {
  std::string text = "[KEYMAP]\nKeyNum=" + std::to_string(keyNum) + "\nMaxKeyNum=16\n";
  for (int n = 1; n <= keysListed; ++n)
    text += "K" + std::to_string(n) + "_MAP=" + std::to_string(100 + n) + "\nK" + std::to_string(n) +
            "_DEF=" + std::to_string(n * 2) + "\n";
  return text;
}

TEST(LoadDeviceFeaturesTest, ButtonsAreReadUpToTwentyAndTheRestIsKept) {
  struct Case {
    int keyNum;
    int expectedKeyNum;
    int buttonsRead;
  };
  const Case cases[] = {{25, 20, 20}, {20, 20, 20}, {3, 3, 3}, {0, 0, 0}, {-1, -1, 0}};
  for (const auto& c : cases) {
    TempDeviceFolder folder;
    folder.WriteDescription(KeyMapSection(c.keyNum, 25));
    MouseConfigRecord record;
    record.keyPositions.fill(-7);
    record.keyDefaults.fill(-8);
    record.LoadDeviceFeatures(folder.Path());
    EXPECT_EQ(record.KeyNum, c.expectedKeyNum);
    EXPECT_EQ(record.MaxKeyNum, 16);
    for (int n = 0; n < kMaxKeys; ++n) {
      const bool read = n < c.buttonsRead;
      EXPECT_EQ(record.keyPositions[n], read ? 101 + n : -7) << c.keyNum << " button " << n;
      EXPECT_EQ(record.keyDefaults[n], read ? (n + 1) * 2 : -8) << c.keyNum << " button " << n;
    }
  }
}

TEST(LoadDeviceFeaturesTest, ProfileStampsKeepTheirLowSixteenBits) {
  const auto record = LoadedFrom(
      "[RANDOM]\nProfile0=1\nProfile1=65535\nProfile2=70000\n"
      "[Config]\nUI_DPI_GEAR_NUM=6\n");
  EXPECT_EQ(record.profileStamps, (std::array<uint16_t, 4>{1, 65535, 4464, 0}));
  EXPECT_EQ(record.UI_DPI_GEAR_NUM, 6);
}

TEST(LoadDeviceFeaturesTest, MissingFileGivesAnEmptyDescriptionAndKeepsTheSettings) {
  TempDeviceFolder folder;
  MouseConfigRecord record;
  record.KeyNum = 9;
  record.WriteTimes = 2;
  record.profileStamps = {5, 6, 7, 8};
  record.gearTable.dpiText[1] = "800";
  record.DPI_GEAR_NUM = 1;
  record.curporfile = 2;
  record.keyMaps = {FreshKeyMap()};
  record.dpiProfiles[1].levels = {DpiLevel{1, 1, 0xFF00FF00}};
  MouseConfigRecord expected = record;
  record.LoadDeviceFeatures(folder.Path() / "no-such-device");

  expected.KeyNum = 0;
  expected.MaxKeyNum = 0;
  expected.WriteTimes = 4;
  expected.UI_DPI_GEAR_NUM = 0;
  expected.profileStamps = {0, 0, 0, 0};
  expected.gearTable = {};
  expected.DPI_GEAR_NUM = 0;
  expected.GEAR_STEP = 0;
  expected.GEAR_MAX_VALUE = 0;
  for (int i = 0; i < kLedModeCount; ++i) expected.ledModeMap[i] = 0;
  EXPECT_EQ(record, expected);
}

TEST(LoadDeviceFeaturesTest, FindsTheDescriptionWhateverTheCaseOfItsPath) {
  TempDeviceFolder folder;
  fs::remove_all(folder.Path() / "Config");
  fs::create_directories(folder.Path() / "config");
  AtomicWriteFile(folder.Path() / "config" / "devicefeature.ini", "[KEYMAP]\nKeyNum=5\n");
  MouseConfigRecord record;
  record.LoadDeviceFeatures(folder.Path());
  EXPECT_EQ(record.KeyNum, 5);
}

TEST(LoadDeviceFeaturesTest, EachLoadReadsTheDescriptionOnce) {
  const fs::path sampleDevice = fs::path(MOUSECFG_SOURCE_RES) / "MouseVanta" / "MouseA";
  MouseConfigRecord record;
  record.chipIndex = 4;
  LedModeEnableTable table;
  const std::pair<const char*, std::function<void()>> loads[] = {
      {"description", [&] { record.LoadDeviceFeatures(sampleDevice); }},
      {"lighting enables", [&] { LoadLedModeEnables(table, sampleDevice); }},
      {"DPI lists", [&] { LoadDpiTables(record, sampleDevice, kFactoryDpiListPrefix); }},
  };
  for (const auto& [what, load] : loads) {
    const auto opened = ReadWholeFileOpenCount();
    load();
    EXPECT_EQ(ReadWholeFileOpenCount() - opened, 1u) << what;
  }
  EXPECT_GT(record.DPI_GEAR_NUM, 0);
  EXPECT_GT(record.KeyNum, 0);
}

TEST(LoadLedModeEnablesTest, EveryModeGetsItsFieldsOrOneEmptyField) {
  TempDeviceFolder folder;
  folder.WriteDescription(
      "[LEDEN]\n"
      "4=item_mode4,mode4.gif,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,1,1,1,1,1,1\n"
      "6=a, b,,\n");
  LedModeEnableTable table;
  table[4] = {"stale"};
  table[20] = {"other"};
  LoadLedModeEnables(table, folder.Path());

  ASSERT_EQ(table[4].size(), 31u);
  EXPECT_EQ(table[4][0], "item_mode4");
  EXPECT_EQ(table[4][1], "mode4.gif");
  EXPECT_EQ(table[4][24], "0");
  EXPECT_EQ(table[6], (std::vector<std::string>{"a", " b", "", ""}));
  for (int mode : {0, 5, 13}) EXPECT_EQ(table[mode], std::vector<std::string>{""}) << mode;
  EXPECT_EQ(table[20], std::vector<std::string>{"other"});
}

TEST(LedEnableFieldControlsTest, FieldsThreeToThirtyNameTheLightingControls) {
  using Names = std::vector<std::string_view>;
  const std::pair<int, Names> cases[] = {
      {2, {}},
      {3, {"LedColorButton", "label_MouseLed_ColText"}},
      {4, {"btn_MouseLed_ColVal0"}},
      {10, {"btn_MouseLed_ColVal6"}},
      {11, {"chk_MouseLed_ColEn0"}},
      {17, {"chk_MouseLed_ColEn6"}},
      {18, {"LedBrightButton", "label_MouseLed_BrightText"}},
      {19, {"slider_MouseLed_BrightVal"}},
      {20, {"label_MouseLed_BrightValText"}},
      {21, {"LedSpeedButton", "label_MouseLed_SpeedText"}},
      {22, {"slider_MouseLed_SpeedVal"}},
      {23, {"label_MouseLed_SpeedValText"}},
      {24, {"label_MouseLed_SymmeText"}},
      {25, {"Chk_MouseLed_SymnetryVal"}},
      {26, {"LedDirectionButton", "label_MouseLed_DirtectText"}},
      {27, {"opt_MouseLed_BackwardVal"}},
      {28, {"opt_MouseLed_PositiveVal"}},
      {29, {"opt_MouseLed_TwowayVal"}},
      {30, {"opt_MouseLed_CoverVal"}},
      {31, {}},
  };
  for (const auto& [field, names] : cases) EXPECT_EQ(LedEnableFieldControls(field), names) << field;
}

class ProfileStampTest : public ::testing::Test {
 protected:
  ~ProfileStampTest() override { SetProfileStampSeedSource(nullptr); }
};

TEST_F(ProfileStampTest, EachStampIsDrawnFromAFreshSeed) {
  std::vector<uint32_t> seeds = {7, 7, 8, 0, 0xFFFFFFFF};
  size_t next = 0;
  SetProfileStampSeedSource([&] { return seeds.at(next++); });
  std::vector<uint16_t> stamps;
  for (size_t i = 0; i < seeds.size(); ++i) stamps.push_back(NewProfileStamp());
  EXPECT_EQ(next, seeds.size());
  EXPECT_EQ(stamps[0], stamps[1]);
  EXPECT_NE(stamps[0], stamps[2]);
  for (const auto stamp : stamps) EXPECT_GE(stamp, 1);
}

TEST_F(ProfileStampTest, SystemSourceGivesVaryingStampsInRange) {
  std::set<uint16_t> seen;
  for (int i = 0; i < 50; ++i) {
    const uint16_t stamp = NewProfileStamp();
    EXPECT_GE(stamp, 1);
    seen.insert(stamp);
  }
  EXPECT_GT(seen.size(), 1u);
}

}  // namespace
}  // namespace mousecfg
