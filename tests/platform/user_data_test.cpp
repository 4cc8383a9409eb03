// The user's files beside the shipped program folder: which files are the user's, where reads and
// writes of them go, and how a failed save is told.
#include "platform/fs/user_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

TEST(UserData, NamesTheFilesTheProgramWrites) {
  struct Case {
    const char* relative;
    bool userData;
  };
  for (const Case& c : {Case{"res/Set.ini", true},
                        {"./res\\set.INI", true},
                        {"res/MouseVanta/MouseA/Config/MouseConfig.json", true},
                        {"res/MouseVanta/MouseB/config/DeviceFeature.ini", true},
                        {"res/MouseVanta/MouseA/Config/PopColor.ini", true},
                        {"res/MouseVanta/MouseA/Config/ResetMouseConfig.json", false},
                        {"res/MouseVanta/MouseA/Extra/Config/MouseConfig.json", false},
                        {"res/MouseVanta/ShortCutMac.json", false},
                        {"res/MacroVanta/MacroData/macroConfig.json", true},
                        {"res/MacroVanta/MacroData/macroConfig.json.bak", true},
                        {"res/MacroVanta/MacroDataReset/macroConfigReset.json", false},
                        {"res/Home/Icons/Ndevice.json", true},
                        {"res/Home/Icons", false},
                        {"res/file_error.txt", true},
                        {"res/Language/lan_en.ini", false},
                        {"res/res_black/MainWnd.xml", false},
                        {"SeverVersion.json", true},
                        {"123/setup.zip", true}}) {
    EXPECT_EQ(IsUserDataPath(c.relative), c.userData) << c.relative;
  }
}

// The bytes on the disk, not mapped to the user's copy.
std::string OnDisk(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UserDataFilesTest : public ::testing::Test {
 protected:
  UserDataFilesTest() {
    fs::create_directories(program / "res/res_black");
    std::ofstream(program / "res/Set.ini")
        << "; shipped\r\n[Set]\r\nPDOnoff = 1\r\nPDTime=60\r\n\r\n[Other]\r\nx=1\r\n";
  }
  fs::path ShippedSetIni() const { return program / "res/Set.ini"; }
  fs::path UserSetIni() const { return user / "res/Set.ini"; }

  TempDir dir;
  const fs::path program = dir / "prefix/share/mousecfg";
  const fs::path user = dir / "config/mousecfg";
};

TEST_F(UserDataFilesTest, TheUsersCopyIsMadeFromTheShippedFileAtItsFirstWriteAndReadFromThenOn) {
  const std::string shipped = *ReadWholeFile(ShippedSetIni());
  const UserDataFiles files(program, user);
  EXPECT_EQ(IniReadInt(ShippedSetIni(), "Set", "PDTime"), 60);
  EXPECT_FALSE(fs::exists(user)) << "a read makes nothing";

  ASSERT_TRUE(IniWriteInt(ShippedSetIni(), "Set", "PDTime", 120));
  EXPECT_EQ(OnDisk(ShippedSetIni()), shipped);
  std::string expected = shipped;
  expected.replace(expected.find("PDTime=60"), 9, "PDTime=120");
  EXPECT_EQ(ReadWholeFile(UserSetIni()), expected) << "every other line kept byte for byte";
  EXPECT_EQ(IniReadInt(ShippedSetIni(), "Set", "PDTime"), 120);
  EXPECT_EQ(fs::status(user).permissions() & fs::perms::all, fs::perms::owner_all);

  fs::remove(UserSetIni());
  EXPECT_EQ(IniReadInt(ShippedSetIni(), "Set", "PDTime"), 60) << "a missing copy reads as shipped";

  // What the program only reads stays where it is, and so do the files of other folders.
  ASSERT_TRUE(AtomicWriteFile(program / "res/res_black/MainWnd.xml", "<Window/>"));
  ASSERT_TRUE(AtomicWriteFile(dir / "Set.ini", "x"));
  EXPECT_TRUE(fs::exists(dir / "Set.ini"));
  EXPECT_FALSE(fs::exists(user / "res/res_black"));
  EXPECT_EQ(OnDisk(ShippedSetIni()), shipped);
}

TEST_F(UserDataFilesTest, AFailedSaveIsToldOnceUntilTheFileIsSavedAgain) {
  struct Told {
    fs::path file;
    std::string reason;
  };
  std::vector<Told> told;
  UserDataFiles files(program, user);
  files.TellFailuresTo([&](const fs::path& file, const std::string& reason) {
    told.push_back({file, reason});
  });
  // A file where the user's res folder belongs fails every save below it, even for root.
  fs::create_directories(user);
  std::ofstream(user / "res") << "in the way";

  EXPECT_FALSE(IniWriteInt(ShippedSetIni(), "Set", "PDTime", 5));
  EXPECT_FALSE(AtomicWriteFile(ShippedSetIni(), "[Set]\n"));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].file, UserSetIni());
  EXPECT_EQ(told[0].reason, "Not a directory");
  EXPECT_NE(OnDisk(ShippedSetIni()).find("PDTime=60"), std::string::npos);

  fs::remove(user / "res");
  EXPECT_TRUE(IniWriteInt(ShippedSetIni(), "Set", "PDTime", 5));
  fs::remove_all(user / "res");
  std::ofstream(user / "res") << "in the way again";
  EXPECT_FALSE(IniWriteInt(ShippedSetIni(), "Set", "PDTime", 6));
  EXPECT_EQ(told.size(), 2u) << "told again after a good save";

  // Files that are not the user's, or that the program derives, are the caller's to report.
  EXPECT_FALSE(AtomicWriteFile(dir / "missing/x.json", "{}"));
  EXPECT_FALSE(AtomicWriteFile(program / "res/Home/Icons/Ndevice.json", "{}"));
  EXPECT_EQ(told.size(), 2u);
}

TEST(ProgramFolder, IsBesideTheProgramOrInItsInstalledShareFolder) {
  TempDir dir;
  fs::create_directories(dir / "build/res");
  fs::create_directories(dir / "usr/bin");
  fs::create_directories(dir / "usr/share/mousecfg/res");
  EXPECT_EQ(ProgramFolder::ProgramFolderOf(dir / "build/mousecfg"), dir / "build");
  EXPECT_EQ(ProgramFolder::ProgramFolderOf(dir / "usr/bin/mousecfg"), dir / "usr/share/mousecfg");
  fs::create_directories(dir / "usr/bin/res");
  EXPECT_EQ(ProgramFolder::ProgramFolderOf(dir / "usr/bin/mousecfg"), dir / "usr/bin");
}

}  // namespace
}  // namespace mousecfg
