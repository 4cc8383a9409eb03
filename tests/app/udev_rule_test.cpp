// The udev rule tool: one rule line per distinct vendor and product id of a catalogue's records.
#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "program_process.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

const std::string kFixtureCatalogue = std::string(MOUSECFG_TEST_FIXTURES) + "/app/udev_catalogue.json";
// Four lines, one per id pair, each id written as four upper-case hex digits and zero-padded as in
// 00EF.
constexpr const char* kFixtureRules =
    "SUBSYSTEM==\"hidraw\", KERNELS==\"*:1209:0001.*\", TAG+=\"uaccess\"\n"
    "SUBSYSTEM==\"hidraw\", KERNELS==\"*:1209:0002.*\", TAG+=\"uaccess\"\n"
    "SUBSYSTEM==\"hidraw\", KERNELS==\"*:ABCD:EF01.*\", TAG+=\"uaccess\"\n"
    "SUBSYSTEM==\"hidraw\", KERNELS==\"*:00EF:EF01.*\", TAG+=\"uaccess\"\n";

TEST(UdevRuleTest, EachDistinctIdPairOfTheCatalogueGetsOneLine) {
  // With only the catalogue given, the rules go to standard output; the tool's error output is
  // shown if it fails.
  ProgramProcess tool(MOUSECFG_UDEV_RULE_TOOL, {}, {kFixtureCatalogue});
  EXPECT_EQ(tool.Wait(), 0) << tool.Err();
  EXPECT_EQ(tool.Out(), kFixtureRules);
}

TEST(UdevRuleTest, TheRuleFileIsWrittenWholeOrNotAtAll) {
  TempDir dir;
  const fs::path rules = dir.path() / "70-mousecfg.rules";
  // A second argument names a rule file to write instead of standard output.
  ProgramProcess written(MOUSECFG_UDEV_RULE_TOOL, {}, {kFixtureCatalogue, rules.string()});
  EXPECT_EQ(written.Wait(), 0) << written.Err();
  EXPECT_EQ(ReadWholeFile(rules), kFixtureRules);

  // An unfinished JSON array makes the catalogue unreadable, so the tool exits with 1 and the rule
  // file keeps its earlier contents.
  ASSERT_TRUE(AtomicWriteFile(dir.path() / "broken.json", "{\"NDevice\": ["));
  ProgramProcess broken(MOUSECFG_UDEV_RULE_TOOL, {}, {(dir.path() / "broken.json").string(), rules.string()});
  EXPECT_EQ(broken.Wait(), 1);
  EXPECT_EQ(ReadWholeFile(rules), kFixtureRules) << "the earlier rules stay";
}

}  // namespace
}  // namespace mousecfg
