// The start-up description's keys as the program entry takes them: the instance name and the skin
// folder, with the names and folders it does not take.
#include "app/startup_description.h"

#include <gtest/gtest.h>

#include "platform/ini/ini.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

class StartupDescriptionTest : public ::testing::Test {
 protected:
  // Every call writes the key into the same DeviceFeature.ini in the test's folder and returns
  // that file's path.
  fs::path Description(std::string_view section, std::string_view key, std::string_view value) {
    const fs::path file = dir.path() / "DeviceFeature.ini";
    EXPECT_TRUE(IniWriteString(file, section, key, value));
    return file;
  }
  TempDir dir;
};

TEST_F(StartupDescriptionTest, InstanceNamesThatCannotNameFilesBecomeMousecfg) {
  struct Case {
    const char* mutexName;
    const char* instanceName;
  };
  // Names that can serve as a file name are kept as they are, spaces included; an empty name, ".",
  // "..", a slash or a tab all give "mousecfg".
  for (const Case& c : {Case{"MouseVantaConfig", "MouseVantaConfig"},
                        Case{"Mouse Config 2", "Mouse Config 2"}, Case{"", "mousecfg"}, Case{".", "mousecfg"},
                        Case{"..", "mousecfg"}, Case{"a/b", "mousecfg"}, Case{"a\tb", "mousecfg"}}) {
    EXPECT_EQ(ReadInstanceName(Description("Init", "MutexName", c.mutexName)), c.instanceName) << c.mutexName;
  }
  // A description file that does not exist gives the same fallback.
  EXPECT_EQ(ReadInstanceName(dir.path() / "missing.ini"), "mousecfg");
}

TEST_F(StartupDescriptionTest, TheSkinFolderStaysInsideTheProgramFolder) {
  struct Case {
    const char* resPath;
    const char* folder;
  };
  // Backslashes become slashes; an empty value, a path that climbs out with "..", and an absolute
  // path all give an empty folder.
  for (const Case& c : {Case{"res/res_black", "res/res_black"}, Case{"res\\res_white", "res/res_white"},
                        Case{"", ""}, Case{"../elsewhere", ""}, Case{"res/../../x", ""}, Case{"/etc", ""}}) {
    EXPECT_EQ(ReadSkinFolder(Description("Config", "ResPath", c.resPath)), c.folder) << c.resPath;
  }
}

TEST(SampleStartupDescriptionTest, SkinFoldersAreTheBlackAndTheWhiteSkin) {
  // The shipped description is found from the parent of the source res folder.
  const fs::path file = StartupDescriptionPath(ProgramFolder(fs::path(MOUSECFG_SOURCE_RES).parent_path()));
  EXPECT_EQ(ReadSkinFolder(file), "res/res_black");
  EXPECT_EQ(IniReadString(file, "Config", "PreResPath1"), "res/res_black");
  EXPECT_EQ(IniReadString(file, "Config", "PreResPath2"), "res/res_white");
  // The shipped MutexName is accepted rather than replaced by the fallback.
  EXPECT_NE(ReadInstanceName(file), kFallbackInstanceName);
}

}  // namespace
}  // namespace mousecfg
