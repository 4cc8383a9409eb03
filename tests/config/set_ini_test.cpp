/*
 * Checks the shipped Set.ini. It must sit where SetIniPath puts it, and each numeric key of the
 * three listed sections must hold a plain integer. The program name must be set, the installer URL
 * must end in the expected file name, and the language index must be in range.
 */
#include "config/settings/set_ini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini/ini.h"
#include "platform/net/http.h"

namespace mousecfg {
namespace {

// The shipped settings file holds every key its readers expect, so none of them silently falls
// back to 0 on a fresh install.
TEST(SetIni, ShippedFileHoldsEverySettingWithAUsableValue) {
  // The program folder is the parent of the source resource folder, so SetIniPath must resolve to
  // res/Set.ini under it.
  const ProgramFolder folder{fs::path(MOUSECFG_SOURCE_RES).parent_path()};
  const fs::path file = set_ini::SetIniPath(folder);
  ASSERT_EQ(file, folder.Root() / "res/Set.ini");
  ASSERT_TRUE(fs::exists(file));

  using namespace set_ini;
  struct Section {
    std::string_view name;
    std::vector<std::string_view> numericKeys;
  };
  const std::vector<Section> sections = {
      {kSet,
       {kLanguage, kAutomaticallyOpenEn, kAutomaticallyHideEn, kDpiPopEn, kOverallLightControlEn,
        kOnlyOnePageVersion, kSavePowerSelect, kSleepTime, kPDTime, kStraightLineCorrectEn, kRippleCtrlEn,
        kSmoothLineEn, kMoveWakeEn, kLODHeight}},
      {kCloseConfig, {kCloseOption, kRemind}},
      {kReset, {kResetKeys.begin(), kResetKeys.end()}},
  };
  for (const auto& section : sections) {
    for (std::string_view key : section.numericKeys) {
      SCOPED_TRACE(std::string(section.name) + "/" + std::string(key));
      const std::string value = IniReadString(file, section.name, key);
      ASSERT_FALSE(value.empty());
      // The text must print back unchanged after ParseCInt, so only text in the exact form
      // std::to_string gives passes; "30" passes, while text that parses to a different printed
      // form fails.
      EXPECT_EQ(std::to_string(ParseCInt(value)), value);
    }
  }
  EXPECT_FALSE(IniReadString(file, kSet, kSoftName).empty());
  EXPECT_EQ(DownloadFileName(IniReadString(file, kSet, kInstallerUrl)), "Kelvane.exe");
  const int language = IniReadInt(file, kSet, kLanguage);
  // Accepts indexes 0 through 28 inclusive.
  EXPECT_TRUE(language >= 0 && language <= 28);
}

}  // namespace
}  // namespace mousecfg
