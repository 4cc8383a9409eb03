// Saves killed at random moments never leave a broken file. A child process saves
// MouseConfig.json, the macro document and a Set.ini key over and over, alternating two versions
// of each, and is killed with SIGKILL at seeded random moments. After every kill each file parses
// and holds one of its two versions whole; after the last, one more save of each (as the
// program's next start makes) leaves no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "config/files/mouse_config_file.h"
#include "config/record/mouse_config_record.h"
#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"
#include "platform/fs/json_file.h"
#include "platform/ini/ini.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

constexpr unsigned kKillSeed = 7319;
constexpr int kKills = 200;
constexpr int kLongestWaitMicroseconds = 20000;
constexpr std::chrono::seconds kChildLifetime{30};  // a child nobody kills ends by itself
const std::u16string kGroupA = u"Group";
const std::u16string kGroupB = u"A group whose name is much longer than the other one";
constexpr const char* kLanguageA = "1";
constexpr const char* kLanguageB = "2 with a value longer than the first";

struct Versions {
  fs::path file;
  std::string a;
  std::string b;
};

bool IsTemporaryName(const std::string& name) {
  return name.size() > 1 && name.front() == '.' && name.find(".tmp") != std::string::npos;
}

int TemporariesIn(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (IsTemporaryName(entry.path().filename().string())) ++count;
  return count;
}

class CrashLoop : public ::testing::Test {
 protected:
  CrashLoop() {
    configA_.Load(MOUSECFG_SOURCE_RES "/MouseVanta/MouseA");
    configB_ = configA_;
    configB_.curporfile = 2;
    configB_.dpiProfiles[0].levels[0].gear = 7;
    configB_.keyMaps[0][KeyButtonName(0)].functionCode = 22;
    fs::create_directories(configFile_.parent_path());
    fs::create_directories(store_.DocumentPath().parent_path());
    fs::copy_file(MOUSECFG_SOURCE_RES "/Set.ini", iniFile_);
  }

  // Saves the three files in version a or b, as the program does.
  void Save(bool b) {
    (b ? configB_ : configA_).Save(configFile_);
    store_.RenameGroup(0, b ? kGroupB : kGroupA);
    IniWriteString(iniFile_, "Set", "Language", b ? kLanguageB : kLanguageA);
  }

  [[noreturn]] void SaveUntilKilled() {
    const auto end = std::chrono::steady_clock::now() + kChildLifetime;
    for (bool b = true; std::chrono::steady_clock::now() < end; b = !b) Save(b);
    ::_exit(3);
  }

  // Both versions of each file as the saves write them; the files are left in version a.
  std::vector<Versions> WriteBothVersions() {
    store_.NewGroup(-1, kGroupA);
    std::vector<Versions> versions{
        {configFile_, {}, {}}, {store_.DocumentPath(), {}, {}}, {iniFile_, {}, {}}};
    Save(false);
    for (Versions& v : versions) v.a = ReadWholeFile(v.file).value_or("");
    Save(true);
    for (Versions& v : versions) v.b = ReadWholeFile(v.file).value_or("");
    Save(false);
    return versions;
  }

  TempDir dir_;
  FakeFileDialogs dialogs_;
  FakeMessageBoxes messages_;
  MacroStore store_{ProgramFolder(dir_.path()), dialogs_, messages_};
  MouseConfigRecord configA_;
  MouseConfigRecord configB_;
  const fs::path configFile_ = dir_ / "res/MouseVanta/MouseA/Config/MouseConfig.json";
  const fs::path iniFile_ = dir_ / "res/Set.ini";
};

TEST_F(CrashLoop, ASaveKilledAtAnyMomentLeavesEachFileWholeAndTheNextSaveLeavesNoTemporary) {
  const std::vector<Versions> versions = WriteBothVersions();
  for (const Versions& v : versions) ASSERT_NE(v.a, v.b) << v.file;

  std::mt19937 random(kKillSeed);
  int killsLeavingTemporaries = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveUntilKilled();
    std::this_thread::sleep_for(std::chrono::microseconds(random() % kLongestWaitMicroseconds));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

    for (const Versions& v : versions) {
      const auto text = ReadWholeFile(v.file);
      ASSERT_TRUE(text == v.a || text == v.b) << v.file << " after kill " << kill;
    }
    ASSERT_TRUE(ParseJsonText(*ReadWholeFile(configFile_), "MouseConfig.json").has_value());
    ASSERT_TRUE(ParseJsonText(*ReadWholeFile(store_.DocumentPath()), "macro document").has_value());
    const std::string language = IniReadString(iniFile_, "Set", "Language");
    ASSERT_TRUE(language == kLanguageA || language == kLanguageB) << language;
    if (TemporariesIn(dir_.path()) > 0) ++killsLeavingTemporaries;
  }

  Save(false);  // the next start saves each file once
  EXPECT_EQ(TemporariesIn(dir_.path()), 0);
  for (const Versions& v : versions) EXPECT_EQ(ReadWholeFile(v.file), v.a) << v.file;
  std::printf("%d of %d kills left a temporary file behind\n", killsLeavingTemporaries, kKills);
}

}  // namespace
}  // namespace mousecfg
