// Start at logon: the autostart entry's file, its quoted Exec line, refused names and removal.
#include "platform/sys/autostart.h"

#include <gtest/gtest.h>

#include "scoped_environment.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

class AutostartTest : public ::testing::Test {
 protected:
  // Pointing XDG_CONFIG_HOME at a temporary folder makes every entry land under it.
  AutostartTest() { env.Set("XDG_CONFIG_HOME", config.path().string()); }

  fs::path Entry(const std::string& name) const { return config.path() / "autostart" / (name + ".desktop"); }
  std::string ExecLine(const std::string& name) const {
    const std::string text = ReadWholeFile(Entry(name)).value_or("");
    const size_t at = text.find("\nExec=");
    return at == std::string::npos ? "<none>" : text.substr(at + 6, text.find('\n', at + 1) - at - 6);
  }

  TempDir config;
  ScopedEnvironment env;
};

TEST_F(AutostartTest, TheEntryStartsTheProgramByItsQuotedPath) {
  ASSERT_EQ(WriteAutostartEntry("mousecfg", "/opt/mousecfg/mousecfg", true), 1);
  EXPECT_EQ(ReadWholeFile(Entry("mousecfg")),
            "[Desktop Entry]\nType=Application\nName=mousecfg\nExec=\"/opt/mousecfg/mousecfg\" -silent\n");
  // Rewriting with hidden false replaces the entry, and the Exec line loses "-silent".
  ASSERT_EQ(WriteAutostartEntry("mousecfg", "/opt/mousecfg/mousecfg", false), 1);
  EXPECT_EQ(ExecLine("mousecfg"), "\"/opt/mousecfg/mousecfg\"");
}

TEST_F(AutostartTest, ExecQuotesEveryCharacterTheFormatReserves) {
  struct Case {
    const char* path;
    const char* exec;
  };
  // Each case rewrites the same entry, so ExecLine reads the latest; a space needs only the
  // quotes, quote, backtick, dollar and backslash get backslashes, and percent is doubled.
  for (const Case& c : {
           Case{"/opt/my dir/mousecfg", R"("/opt/my dir/mousecfg")"},
           Case{"/opt/a\"b/mousecfg", R"("/opt/a\\"b/mousecfg")"},
           Case{"/opt/a`b/mousecfg", R"("/opt/a\\`b/mousecfg")"},
           Case{"/opt/a$b/mousecfg", R"("/opt/a\\$b/mousecfg")"},
           Case{"/opt/a\\b/mousecfg", R"("/opt/a\\\\b/mousecfg")"},
           Case{"/opt/100%/mousecfg", R"("/opt/100%%/mousecfg")"},
       }) {
    ASSERT_EQ(WriteAutostartEntry("mousecfg", c.path, false), 1) << c.path;
    EXPECT_EQ(ExecLine("mousecfg"), c.exec) << c.path;
  }
}

TEST_F(AutostartTest, NamesThatAreNoPlainFileNameTouchNothing) {
  // Empty, dot names, paths and control characters give 0 from both calls, and the autostart
  // folder is never created.
  for (const char* name : {"", ".", "..", "a/b", "../mousecfg", "a\1b", "a\x7f"}) {
    EXPECT_EQ(WriteAutostartEntry(name, "/opt/mousecfg/mousecfg", true), 0) << name;
    EXPECT_EQ(RemoveAutostartEntry(name), 0) << name;
  }
  EXPECT_FALSE(fs::exists(config.path() / "autostart"));
}

TEST_F(AutostartTest, RemovalSaysWhetherThereWasAnEntry) {
  ASSERT_EQ(WriteAutostartEntry("mousecfg", "/opt/mousecfg/mousecfg", false), 1);
  EXPECT_EQ(RemoveAutostartEntry("mousecfg"), 1);
  EXPECT_FALSE(fs::exists(Entry("mousecfg")));
  // A second removal finds no entry and returns -1, the value SetAutoRun passes on.
  EXPECT_EQ(RemoveAutostartEntry("mousecfg"), -1);
}

TEST_F(AutostartTest, WithoutConfigHomeTheEntryGoesUnderHome) {
  TempDir home;
  // With XDG_CONFIG_HOME unset the entry goes to HOME's .config folder.
  env.Set("XDG_CONFIG_HOME", std::nullopt);
  env.Set("HOME", home.path().string());
  ASSERT_EQ(WriteAutostartEntry("mousecfg", "/opt/mousecfg/mousecfg", false), 1);
  EXPECT_TRUE(fs::exists(home.path() / ".config/autostart/mousecfg.desktop"));
}

}  // namespace
}  // namespace mousecfg
