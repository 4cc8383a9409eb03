// The program as a user meets it once installed: the prefix that `make install` lays out, made
// read-only, the program started from it headless on the simulated mouse as a user who cannot write
// there (as root the test runs it as "nobody", since root writes anywhere). Everything it saves goes
// to the user's folder ($XDG_CONFIG_HOME/mousecfg); the shipped files are the defaults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/fs/fs.h"
#include "platform/ini/ini_snapshot.h"
#include "platform/text/text.h"
#include "program_process.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

constexpr uid_t kNobody = 65534;
constexpr const char* kConfig = "res/MouseVanta/MouseA/Config/MouseConfig.json";
constexpr const char* kSetIni = "res/Set.ini";

// The test process reads the files as they are on the disk: it has no user's folder of its own.
std::string Bytes(const fs::path& file) { return ReadRegularFile(file).value_or(""); }

// Every file and folder below root with its mode and a checksum of its bytes.
std::map<std::string, std::string> Listing(const fs::path& root) {
  std::map<std::string, std::string> listing;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string mode = std::to_string(static_cast<int>(entry.status().permissions()));
    const std::size_t sum = entry.is_regular_file() ? std::hash<std::string>{}(Bytes(entry.path())) : 0;
    listing[entry.path().lexically_relative(root).string()] = mode + ":" + std::to_string(sum);
  }
  return listing;
}

void ChangeTree(const fs::path& root, fs::perms perms, fs::perm_options how) {
  fs::permissions(root, perms, how);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_symlink()) fs::permissions(entry.path(), perms, how);
}

int CurrentDpiLevel(const fs::path& config) {
  return nlohmann::json::parse(Bytes(config))["mouseconfig"]["mouseadv"][0]["cruseldpi"].get<int>();
}

std::string Fixture(const std::string& name) {
  return ReadRegularFile(std::string(MOUSECFG_TEST_FIXTURES) + "/app/" + name).value_or("");
}

class InstalledProgramTest : public ::testing::Test {
 protected:
  InstalledProgramTest() {
    ProgramProcess install(MOUSECFG_CMAKE_COMMAND, {},
                           {"--install", MOUSECFG_BINARY_DIR, "--prefix", prefix.string()});
    installed = install.Wait() == 0;
    EXPECT_TRUE(installed) << install.Err();
    for (const fs::path& folder : {Config(), Runtime(), home}) fs::create_directories(folder);
    if (AsRoot()) {
      // The program's user reaches the tree and owns its folders, as a user owns their home.
      fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
      for (const fs::path& folder : {Config(), Runtime(), home}) ::chown(folder.c_str(), kNobody, kNobody);
    }
    ChangeTree(prefix, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
               fs::perm_options::remove);
    shipped = Listing(prefix);
  }
  ~InstalledProgramTest() override {
    std::error_code ec;
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& entry : fs::recursive_directory_iterator(dir.path(), ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }

  static bool AsRoot() { return ::geteuid() == 0; }
  fs::path Config() const { return dir.path() / "config"; }
  fs::path Runtime() const { return dir.path() / "runtime"; }
  fs::path User() const { return Config() / "mousecfg"; }

  // Runs the installed program with the UI script text to its end; the simulated mouse's reports
  // go to sim.log.
  std::unique_ptr<ProgramProcess> Run(const std::string& script) {
    const fs::path file = dir.path() / "script.ui";
    std::ofstream(file) << script;
    fs::remove(SimLog());
    const ProgramProcess::Environment env{{"MOUSECFG_DEVICE", "sim"},
                                          {"MOUSECFG_UI", "headless"},
                                          {"MOUSECFG_UI_SCRIPT", file.string()},
                                          {"MOUSECFG_SIM_LOG", SimLog().string()},
                                          {"XDG_RUNTIME_DIR", Runtime().string()},
                                          {"XDG_CONFIG_HOME", Config().string()},
                                          {"HOME", home.string()},
                                          {"TMPDIR", home.string()}};
    const std::string program = (prefix / "bin/mousecfg").string();
    auto run =
        AsRoot() ? std::make_unique<ProgramProcess>("/usr/bin/setpriv", env,
                                                    std::vector<std::string>{"--reuid=65534", "--regid=65534",
                                                                             "--clear-groups", "--", program})
                 : std::make_unique<ProgramProcess>(program, env);
    EXPECT_EQ(run->Wait(), 0) << run->Err();
    return run;
  }
  fs::path SimLog() const { return home / "sim.log"; }

  TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  const fs::path home = dir.path() / "home";
  bool installed = false;
  std::map<std::string, std::string> shipped;
};

TEST_F(InstalledProgramTest, TheInstallLaysOutTheProgramItsTreeDesktopEntryIconAndUdevRule) {
  ASSERT_TRUE(installed);
  for (const char* file :
       {"bin/mousecfg", "share/mousecfg/res/Set.ini", "share/mousecfg/res/Home/Icons/Ndevice.zip",
        "share/mousecfg/res/res_black/MainWnd.xml", "share/applications/mousecfg.desktop",
        "share/icons/hicolor/128x128/apps/mousecfg.png", "lib/udev/rules.d/70-mousecfg.rules",
        "share/man/man1/mousecfg.1.gz"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_FALSE(fs::exists(prefix / "share/mousecfg/res/Home/Icons/Ndevice.json"))
      << "the catalogue ships packed";
  EXPECT_NE(Bytes(prefix / "lib/udev/rules.d/70-mousecfg.rules").find("TAG+=\"uaccess\""), std::string::npos);
#ifdef MOUSECFG_DESKTOP_FILE_VALIDATE
  ProgramProcess validate(MOUSECFG_DESKTOP_FILE_VALIDATE, {},
                          {(prefix / "share/applications/mousecfg.desktop").string()});
  EXPECT_EQ(validate.Wait(), 0) << validate.Out() << validate.Err();
  EXPECT_EQ(validate.Out() + validate.Err(), "");
#endif
}

TEST_F(InstalledProgramTest, ChangesAreTheUsersAndTheShippedFilesTheirDefaults) {
  ASSERT_TRUE(installed);
  const int shippedLevel = CurrentDpiLevel(prefix / "share/mousecfg" / kConfig);

  auto first = Run(Fixture("dpi_level.ui"));
  EXPECT_EQ(first->Err().find("mousecfg: box:"), std::string::npos) << "the mouse is found: " << first->Err();
  EXPECT_TRUE(fs::exists(User() / "res/Home/Icons/Ndevice.json")) << "the catalogue is extracted";
  const int level = CurrentDpiLevel(User() / kConfig);
  EXPECT_NE(level, shippedLevel);
  EXPECT_EQ(fs::status(User()).permissions() & fs::perms::all, fs::perms::owner_all);

  // The next start reads the user's settings and gives them to the fresh simulated mouse: its DPI
  // table ("06 00 00 06 ...") carries the current level after the 0xff of its header.
  Run("wait 3000\nquit\n");
  char levelByte[3];
  std::snprintf(levelByte, sizeof levelByte, "%02x", level + 1);
  const auto reports = SplitString(Bytes(SimLog()), "\n");
  const auto table = std::find_if(reports.begin(), reports.end(),
                                  [](const std::string& line) { return line.rfind("06 00 00 06 ", 0) == 0; });
  ASSERT_NE(table, reports.end()) << Bytes(SimLog());
  EXPECT_EQ(table->substr(27, 5), std::string("ff ") + levelByte) << *table;

  // Without the user's Set.ini the shipped one holds; the first change writes the user's copy, with
  // every other line of the shipped file as it was.
  fs::remove(User() / kSetIni);
  Run(Fixture("move_wake.ui"));
  const std::string shippedSet = Bytes(prefix / "share/mousecfg" / kSetIni);
  const std::string userSet = Bytes(User() / kSetIni);
  const IniSnapshot before = IniSnapshot::FromBytes(shippedSet);
  const IniSnapshot after = IniSnapshot::FromBytes(userSet);
  EXPECT_NE(after.Int("Set", "MoveWakeEn", -1), before.Int("Set", "MoveWakeEn", -1)) << userSet;
  const auto shippedLines = SplitString(shippedSet, "\n");
  const auto userLines = SplitString(userSet, "\n");
  ASSERT_EQ(userLines.size(), shippedLines.size()) << userSet;
  int changed = 0;
  for (size_t i = 0; i < userLines.size(); ++i) changed += userLines[i] != shippedLines[i];
  EXPECT_EQ(changed, 1) << userSet;

  EXPECT_EQ(Listing(prefix), shipped) << "the installed files are never written";
}

TEST_F(InstalledProgramTest, AFailedSaveIsToldOnceAndTheProgramGoesOn) {
  ASSERT_TRUE(installed);
  const int shippedLevel = CurrentDpiLevel(prefix / "share/mousecfg" / kConfig);
  Run("wait 500\nquit\n");  // the user's files exist
  ChangeTree(User(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
             fs::perm_options::remove);
  auto failed = Run(Fixture("two_dpi_levels.ui"));
  const std::string err = failed->Err();
  // Each file that failed is told once in the error box, with its reason, though both changes and the
  // program's end save it again.
  const auto boxesNaming = [&](const std::string& file) {
    const std::string box = "mousecfg: box: Error: Your change could not be saved. " +
                            (User() / "res/MouseVanta/MouseA/Config" / file).string() +
                            ": Permission denied\n";
    return SplitString(err, box).size() - 1;
  };
  EXPECT_EQ(boxesNaming("MouseConfig.json"), 1u) << err;
  EXPECT_LE(boxesNaming("DeviceFeature.ini"), 1u) << err;

  EXPECT_EQ(CurrentDpiLevel(User() / kConfig), shippedLevel) << "nothing was saved";

  // Writable again, the next change is saved.
  ChangeTree(User(), fs::perms::owner_write, fs::perm_options::add);
  auto saved = Run(Fixture("dpi_level.ui"));
  EXPECT_EQ(saved->Err().find("mousecfg: box:"), std::string::npos) << saved->Err();
  EXPECT_NE(CurrentDpiLevel(User() / kConfig), shippedLevel);
}

}  // namespace
}  // namespace mousecfg
