#include "config/dpi/dpi_gears.h"

#include <gtest/gtest.h>

#include "config/description/device_features.h"
#include "config/temp_device_folder.h"

namespace mousecfg {
namespace {

struct Gear {
  std::string text;
  int code;
  int multiplier;
  bool operator==(const Gear&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Gear& g) {
  return os << "{" << g.text << ", " << g.code << ", " << g.multiplier << "}";
}

std::vector<Gear> GearsOf(const MouseConfigRecord& record) {
  std::vector<Gear> gears;
  for (const auto& [gear, text] : record.gearTable.dpiText)
    gears.push_back({text, record.gearTable.sensorCode.at(gear), record.gearTable.multiplier.at(gear)});
  return gears;
}

std::string ChipSection(int chip, const std::vector<std::string>& entries, int step, int max,
                        int gearNum = -1) {
  std::string text = "[Chip" + std::to_string(chip) + "]\nDPI_GEAR_NUM=" +
                     std::to_string(gearNum < 0 ? static_cast<int>(entries.size()) : gearNum) +
                     "\nGEAR_STEP=" + std::to_string(step) + "\nGEAR_MAX_VALUE=" + std::to_string(max) + "\n";
  for (size_t g = 0; g < entries.size(); ++g) text += std::to_string(g + 1) + "=" + entries[g] + "\n";
  return text;
}

// DPI texts 100, 200, ... with sensor codes 1, 2, ...
std::vector<std::string> EvenGears(int count, int dpiStep = 100) {
  std::vector<std::string> entries;
  for (int g = 1; g <= count; ++g) entries.push_back(std::to_string(g * dpiStep) + "," + std::to_string(g));
  return entries;
}

MouseConfigRecord LoadedGears(const std::string& description, int chip = 0) {
  TempDeviceFolder folder;
  folder.WriteDescription(description);
  MouseConfigRecord record;
  record.chipIndex = chip;
  record.LoadDeviceFeatures(folder.Path());
  EXPECT_EQ(record.DPI_GEAR_NUM, static_cast<int>(record.gearTable.dpiText.size()));
  return record;
}

TEST(DpiGearTableTest, ListedGearsAreExtendedByMultiples) {
  struct Case {
    const char* name;
    std::string description;
    std::vector<Gear> gears;
  };
  std::vector<Gear> tenListed;
  for (int g = 1; g <= 10; ++g) tenListed.push_back({std::to_string(g * 100), g, 0});
  auto withExtension = [&tenListed](std::vector<Gear> extension) {
    auto gears = tenListed;
    gears.insert(gears.end(), extension.begin(), extension.end());
    return gears;
  };
  const std::vector<Gear> doubled = {
      {"1200", 6, 1}, {"1400", 7, 1}, {"1600", 8, 1}, {"1800", 9, 1}, {"2000", 10, 1}};
  const std::vector<Gear> tripled = {{"2100", 7, 2}, {"2400", 8, 2}, {"2700", 9, 2}, {"3000", 10, 2}};
  const std::vector<Gear> quadrupled = {{"3200", 8, 3}, {"3600", 9, 3}, {"4000", 10, 3}};
  auto concat = [](std::initializer_list<std::vector<Gear>> parts) {
    std::vector<Gear> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const Case cases[] = {
      {"up to 3000 in steps of 100", ChipSection(0, EvenGears(10), 100, 3000),
       withExtension(concat({doubled, tripled}))},
      // x4 is the highest multiplier the device can be sent: no x5 gear (4500) follows 4000.
      {"up to 5000 stops after x4", ChipSection(0, EvenGears(10), 100, 5000),
       withExtension(concat({doubled, tripled, quadrupled}))},
      {"a quotient gear with a higher code ends it",
       ChipSection(0, {"100,1", "200,2", "300,3", "400,8", "500,4"}, 100, 2000),
       {{"100", 1, 0}, {"200", 2, 0}, {"300", 3, 0}, {"400", 8, 0}, {"500", 4, 0}, {"600", 3, 1}}},
      {"a quotient that is no gear ends it",
       ChipSection(0, {"100,1", "300,2"}, 50, 2000),
       {{"100", 1, 0}, {"300", 2, 0}, {"600", 2, 1}}},
      {"blanks and tabs around the text, missing code and missing entries",
       ChipSection(0, {"   400\t,12", "\t800", "1600 ,  7x"}, 0, 0, 4),
       {{"400", 12, 0}, {"800", 0, 0}, {"1600", 7, 0}, {"", 0, 0}}},
      {"quoted entries lose their quotes as a key read does",
       ChipSection(0, {"\"400,12\"", "'800 ,3'", "\"1600,4"}, 0, 0),
       {{"400", 12, 0}, {"800", 3, 0}, {"\"1600", 4, 0}}},
      {"no step: listed gears only",
       ChipSection(0, EvenGears(3), 0, 3000),
       {{"100", 1, 0}, {"200", 2, 0}, {"300", 3, 0}}},
      {"nothing above the quotient: listed gears only", ChipSection(0, {"0,1"}, 100, 3000), {{"0", 1, 0}}},
      {"maximum below the first multiple",
       ChipSection(0, EvenGears(3), 100, 350),
       {{"100", 1, 0}, {"200", 2, 0}, {"300", 3, 0}}},
      {"no section", "[Chip1]\nDPI_GEAR_NUM=3\n1=100,1\n", {}},
      {"extreme step and maximum do not overflow",
       ChipSection(0, {"2000000000,1", "2100000000,2"}, 2147483647, 2147483647),
       {{"2000000000", 1, 0}, {"2100000000", 2, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(GearsOf(LoadedGears(c.description)), c.gears) << c.name;
}

TEST(DpiGearTableTest, SectionOfTheReportedChipIsRead) {
  const std::string description = ChipSection(4, {"400,1", "800,2"}, 0, 0) + ChipSection(6, {"1000,9"}, 0, 0);
  EXPECT_EQ(GearsOf(LoadedGears(description, 4)), (std::vector<Gear>{{"400", 1, 0}, {"800", 2, 0}}));
  EXPECT_EQ(GearsOf(LoadedGears(description, 6)), (std::vector<Gear>{{"1000", 9, 0}}));
  const auto record = LoadedGears(ChipSection(4, {"400,1"}, 25, 30000), 4);
  EXPECT_EQ(record.GEAR_STEP, 25);
  EXPECT_EQ(record.GEAR_MAX_VALUE, 30000);
}

TEST(DpiGearTableTest, TableNeverExceedsItsLimit) {
  // An absurd listed count, and a listing whose extension would run far past the limit.
  const auto absurd = LoadedGears(ChipSection(0, EvenGears(2), 0, 0, 2000000000));
  EXPECT_EQ(absurd.DPI_GEAR_NUM, kMaxDpiGears);
  const auto extended = LoadedGears(ChipSection(0, EvenGears(1000, 1), 1, 2000000000));
  EXPECT_EQ(extended.DPI_GEAR_NUM, kMaxDpiGears);
  EXPECT_EQ(extended.gearTable.dpiText.at(1001), "1002");
  EXPECT_EQ(extended.gearTable.multiplier.at(kMaxDpiGears), 1);
}

TEST(ExtendDpiGearRangeTest, MultipliesTheFirstGearAboveTheQuotient) {
  struct Case {
    int64_t value;
    int k;
    bool found;
    int64_t valueAfter;
    int gearsAfter;
  };
  const Case cases[] = {
      {1000, 1, true, 1200, 4},  // 600 > 500: x2
      {1000, 2, true, 1200, 4},  // 400 > 333: x3
      {3000, 1, true, 4000, 3},  // 2000 > 1500, but 4000 is above the maximum
      {6000, 1, false, 6000, 3}, {1000, 0, false, 1000, 3},
      {1000, 4, false, 1000, 3}, {1000, -1, false, 1000, 3},
  };
  for (const auto& c : cases) {
    MouseConfigRecord record = LoadedGears(ChipSection(0, {"400,1", "600,2", "2000,3"}, 0, 3000));
    int64_t value = c.value;
    EXPECT_EQ(record.ExtendDpiGearRange(value, c.k), c.found) << c.value << " k " << c.k;
    EXPECT_EQ(value, c.valueAfter) << c.value << " k " << c.k;
    EXPECT_EQ(record.DPI_GEAR_NUM, c.gearsAfter) << c.value << " k " << c.k;
    if (c.gearsAfter == 4) {
      EXPECT_EQ(record.gearTable.multiplier.at(4), c.k);
    }
  }
}

class DpiListsTest : public ::testing::Test {
 protected:
  DpiListsTest() {
    folder.WriteDescription(ChipSection(4, {"400,1", "800,2", "1600,3", "3200,4", "6400,5", "1000,6"}, 0, 0) +
                            "[ChipReset4]\nprofile_reset0=1000,800,400,400,400,400,400,400\n");
    record.chipIndex = 4;
    record.LoadDeviceFeatures(folder.Path());
    for (auto& profile : record.dpiProfiles)
      for (int gear : {1, 2, 3, 4, 5, 6, 6, 6}) profile.levels.push_back({1, gear, 0xFFFFFFFF});
  }
  std::vector<int> GearsOfProfile(int p) const {
    std::vector<int> gears;
    for (const auto& level : record.dpiProfiles[p].levels) gears.push_back(level.gear);
    return gears;
  }

  TempDeviceFolder folder;
  MouseConfigRecord record;
};

TEST_F(DpiListsTest, SavedListsNameTheDpiOfEveryLevel) {
  record.dpiProfiles[1].levels[3].gear = 99;
  record.dpiProfiles[2].levels.clear();
  folder.WriteDescription("[ChipReset4]\nprofile2=800,800\nprofile_reset0=400\n");
  EXPECT_TRUE(SaveDpiTables(record, folder.Path()));
  EXPECT_EQ(folder.Read("ChipReset4", "profile0"), "400,800,1600,3200,6400,1000,1000,1000");
  EXPECT_EQ(folder.Read("ChipReset4", "profile1"), "400,800,1600,,6400,1000,1000,1000");
  EXPECT_EQ(folder.Read("ChipReset4", "profile2"), "800,800");  // no levels: kept
  EXPECT_EQ(folder.Read("ChipReset4", "profile_reset0"), "400");
}

TEST_F(DpiListsTest, ListsSetTheGearsOfMatchingLevelsOnly) {
  struct Case {
    const char* list;
    std::vector<int> gears;
  };
  const Case cases[] = {
      {"800,1600", {2, 3, 3, 4, 5, 6, 6, 6}},
      {"800,abc", {2, 2, 3, 4, 5, 6, 6, 6}},
      {"800, 1600,,6400", {2, 2, 3, 5, 5, 6, 6, 6}},
      {"6400,6400,6400,6400,6400,6400,6400,6400,400,400", {5, 5, 5, 5, 5, 5, 5, 5}},
      {"", {1, 2, 3, 4, 5, 6, 6, 6}},
  };
  for (const auto& c : cases) {
    const std::vector<int> original = {1, 2, 3, 4, 5, 6, 6, 6};
    for (size_t j = 0; j < original.size(); ++j) record.dpiProfiles[0].levels[j].gear = original[j];
    IniWriteString(folder.DescriptionFile(), "ChipReset4", "profile0", c.list);
    LoadDpiTables(record, folder.Path(), kSavedDpiListPrefix);
    EXPECT_EQ(GearsOfProfile(0), c.gears) << c.list;
    EXPECT_EQ(GearsOfProfile(1), original) << c.list;  // no list for profile 1
  }
}

TEST_F(DpiListsTest, MissingListLeavesLevelsAloneEvenWithAGearWithoutText) {
  folder.WriteDescription(ChipSection(4, {"400,1"}, 0, 0, 2));
  record.LoadDeviceFeatures(folder.Path());
  ASSERT_EQ(record.gearTable.dpiText.at(2), "");
  LoadDpiTables(record, folder.Path(), kSavedDpiListPrefix);
  EXPECT_EQ(GearsOfProfile(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6}));
}

TEST_F(DpiListsTest, FactoryListsAreReadByTheirOwnPrefix) {
  LoadDpiTables(record, folder.Path(), kFactoryDpiListPrefix);
  EXPECT_EQ(GearsOfProfile(0), (std::vector<int>{6, 2, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(GearsOfProfile(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6}));
}

// Gears 1, 2 and 3 of 400, 800 and 1600 DPI.
MouseConfigRecord ThreeGears() {
  MouseConfigRecord record;
  record.DPI_GEAR_NUM = 3;
  record.gearTable.dpiText = {{1, "400"}, {2, "800"}, {3, "1600"}};
  return record;
}

TEST(DpiGearLookupTest, ATextGivesItsGearOrTheNearestWithTiesGoingUp) {
  const MouseConfigRecord record = ThreeGears();
  struct Case {
    std::string text;
    int gear;
  };
  for (const Case& c :
       {Case{"800", 2}, Case{"1000", 2}, Case{"1200", 3}, Case{"1300", 3}, Case{"100", 1}, Case{"9000", 3},
        Case{"0800", 2}, Case{"abc", 1}, Case{std::string(20, '9'), 3}, Case{"", 1}, Case{"1600x", 3}}) {
    EXPECT_EQ(NearestDpiGear(record.gearTable, c.text), c.gear) << c.text;
  }
  EXPECT_EQ(NearestDpiGear(DpiGearTable{}, "800"), -1) << "no gears";
}

TEST(DpiGearLookupTest, AGearOutsideTheTableReadsNull) {
  const MouseConfigRecord record = ThreeGears();
  struct Case {
    int gear;
    const char* text;
  };
  for (const Case& c : {Case{0, "400"}, Case{1, "400"}, Case{3, "1600"}, Case{-3, "Null"}, Case{4, "Null"}})
    EXPECT_EQ(DpiGearText(record, c.gear), c.text) << c.gear;
  EXPECT_EQ(DpiGearText(MouseConfigRecord{}, 0), "Null") << "no gears";
}

TEST(DpiGearLookupTest, EveryLevelOfEveryProfileIsBroughtIntoTheTable) {
  MouseConfigRecord record;
  record.DPI_GEAR_NUM = 30;
  for (DpiProfile& profile : record.dpiProfiles) profile.levels = {{1, 40}, {1, 0}, {1, -2}, {1, 30}, {1, 7}};
  ClampLevelGears(record);
  for (const DpiProfile& profile : record.dpiProfiles) {
    std::vector<int> gears;
    for (const DpiLevel& level : profile.levels) gears.push_back(level.gear);
    EXPECT_EQ(gears, (std::vector<int>{30, 1, 1, 30, 7}));
  }
  record.DPI_GEAR_NUM = 0;  // an empty gear table
  ClampLevelGears(record);
  EXPECT_EQ(record.dpiProfiles[2].levels[0].gear, 1);
}

TEST(DpiGearLookupTest, ATypedTextLosesItsBlanksAndTabs) { EXPECT_EQ(TrimDpiText("  \t1 600\t "), "1 600"); }

}  // namespace
}  // namespace mousecfg
