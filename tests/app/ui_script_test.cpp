// Reading a UI script: the steps of a well-formed script and the line and reason of each fault.
#include "app/ui_script.h"

#include <gtest/gtest.h>

#include "platform/fs/fs.h"

namespace mousecfg {
namespace {

using Command = UiScriptCommand;

TEST(UiScriptTest, EveryCommandBecomesAStepWithItsLine) {
  const UiScript script = ParseUiScript(
      "# start\n"
      "\n"
      "  wait 250\r\n"
      "click\tbtn_Null\n"
      "type  hello world \n"
      "key space\n"
      "key BackSpace\n"
      "shot main-page_1.x\n"
      "quit");
  ASSERT_FALSE(script.error) << script.error->reason;
  // Nine lines give seven steps, since the comment line and the blank line make none.
  ASSERT_EQ(script.steps.size(), 7u);
  struct Expected {
    Command command;
    int line;
    std::string argument;
  };
  // The type argument loses the spaces before it and the trailing space but keeps the one inside,
  // which gives "hello world".
  const Expected expected[] = {
      {Command::kWait, 3, "250"},  {Command::kClick, 4, "btn_Null"}, {Command::kType, 5, "hello world"},
      {Command::kKey, 6, "space"}, {Command::kKey, 7, "BackSpace"},  {Command::kShot, 8, "main-page_1.x"},
      {Command::kQuit, 9, ""}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(script.steps[i].command, expected[i].command) << i;
    EXPECT_EQ(script.steps[i].line, expected[i].line) << i;
    EXPECT_EQ(script.steps[i].argument, expected[i].argument) << i;
  }
  // The wait's number is also kept parsed, and key names map to a virtual key and, for space, to a
  // character as well.
  EXPECT_EQ(script.steps[0].waitMs, 250);
  EXPECT_EQ(script.steps[3].key.virtualKey, VK_SPACE);
  EXPECT_EQ(script.steps[3].key.character, U' ');
  EXPECT_EQ(script.steps[4].key.virtualKey, VK_BACK);
}

// Parsing stops at the first fault, and its line number counts every line of the text.
TEST(UiScriptTest, TheFirstFaultGivesItsLineAndReason) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  // The limits shown: wait takes at most nine digits, so 1000000000 (ten digits) fails, and so
  // does a sign; click takes exactly one word; key names come from a fixed list in exact case;
  // shot names may not hold '/' or start with '.'; commands are case-sensitive, so Quit is
  // unknown.
  for (const Case& c : {
           Case{"wait 10\nfrobnicate x\n", 2, "unknown command \"frobnicate\""},
           Case{"wait\n", 1, "wait needs a number of milliseconds (at most 9 digits)"},
           Case{"wait -5\n", 1, "wait needs a number of milliseconds (at most 9 digits)"},
           Case{"wait 1000000000\n", 1, "wait needs a number of milliseconds (at most 9 digits)"},
           Case{"click\n", 1, "click needs one control name"},
           Case{"click two names\n", 1, "click needs one control name"},
           Case{"type\n", 1, "type needs a text"},
           Case{"\n#x\nkey Enter\n", 3, "unknown key \"Enter\" (Return, Escape, Tab, Space or BackSpace)"},
           Case{"shot ../out\n", 1, "shot needs a name of letters, digits, '-', '_' and '.'"},
           Case{"shot .hidden\n", 1, "shot needs a name of letters, digits, '-', '_' and '.'"},
           Case{"quit now\n", 1, "quit takes no argument"},
           Case{"Quit\n", 1, "unknown command \"Quit\""},
       }) {
    const UiScript script = ParseUiScript(c.text);
    ASSERT_TRUE(script.error) << c.text;
    EXPECT_EQ(script.error->line, c.line) << c.text;
    EXPECT_EQ(script.error->reason, c.reason) << c.text;
  }
}

TEST(UiScriptTest, PlugAndUnplugAreCommandsOnlyWhereTheMiceAreSimulated) {
  // The second argument turns on the simulated-mouse commands; plug and unplug each take cable or
  // receiver.
  const UiScript simulated = ParseUiScript("plug cable\nunplug receiver\n", true);
  ASSERT_FALSE(simulated.error) << simulated.error->reason;
  ASSERT_EQ(simulated.steps.size(), 2u);
  EXPECT_EQ(simulated.steps[0].command, Command::kPlug);
  EXPECT_EQ(simulated.steps[0].argument, "cable");
  EXPECT_EQ(simulated.steps[1].command, Command::kUnplug);
  EXPECT_EQ(simulated.steps[1].argument, "receiver");
  struct Case {
    const char* text;
    bool pluggable;
    const char* reason;
  };
  // Without that argument plug and unplug are unknown commands, and the device name must be one of
  // the two exactly, in lower case.
  for (const Case& c : {Case{"plug cable\n", false, "unknown command \"plug\""},
                        Case{"unplug receiver\n", false, "unknown command \"unplug\""},
                        Case{"plug mouse\n", true, "plug needs the device: cable or receiver"},
                        Case{"unplug\n", true, "unplug needs the device: cable or receiver"},
                        Case{"plug Cable\n", true, "plug needs the device: cable or receiver"}}) {
    const UiScript script = ParseUiScript(c.text, c.pluggable);
    ASSERT_TRUE(script.error) << c.text;
    EXPECT_EQ(script.error->reason, c.reason) << c.text;
  }
}

TEST(UiScriptTest, DpiIsACommandOnlyWhereTheMiceAreSimulated) {
  // dpi takes a whole number from 1 to 65535, and both ends of the range parse here.
  const UiScript simulated = ParseUiScript("dpi 1600\ndpi 65535\n", true);
  ASSERT_FALSE(simulated.error) << simulated.error->reason;
  ASSERT_EQ(simulated.steps.size(), 2u);
  EXPECT_EQ(simulated.steps[0].command, Command::kDpi);
  EXPECT_EQ(simulated.steps[0].dpi, 1600);
  EXPECT_EQ(simulated.steps[1].dpi, 65535);
  struct Case {
    const char* text;
    bool pluggable;
    const char* reason;
  };
  // Zero, 65536, a trailing letter, a sign and a seven-digit value are all refused with the same
  // reason, and without simulated mice dpi is unknown.
  for (const Case& c : {Case{"dpi 1600\n", false, "unknown command \"dpi\""},
                        Case{"dpi\n", true, "dpi needs a value from 1 to 65535"},
                        Case{"dpi 0\n", true, "dpi needs a value from 1 to 65535"},
                        Case{"dpi 65536\n", true, "dpi needs a value from 1 to 65535"},
                        Case{"dpi 1600x\n", true, "dpi needs a value from 1 to 65535"},
                        Case{"dpi -800\n", true, "dpi needs a value from 1 to 65535"},
                        Case{"dpi 1234567\n", true, "dpi needs a value from 1 to 65535"}}) {
    const UiScript script = ParseUiScript(c.text, c.pluggable);
    ASSERT_TRUE(script.error) << c.text;
    EXPECT_EQ(script.error->reason, c.reason) << c.text;
  }
}

TEST(UiScriptTest, StepsBeforeAFaultAreKept) {
  // The third line is the fault, so the two clicks before it stay as steps and the click after it
  // is not kept.
  const UiScript script = ParseUiScript("click a\nclick b\nnope\nclick c\n");
  ASSERT_TRUE(script.error);
  ASSERT_EQ(script.steps.size(), 2u);
  EXPECT_EQ(script.steps[1].argument, "b");
}

TEST(UiScriptTest, TheFuzzSeedsParse) {
  for (const char* seed : {"main_window.txt", "keys_and_text.txt"}) {
    // The seed files sit in the fuzz seeds folder beside the fixtures folder, and each must parse
    // without a fault.
    const auto text = ReadWholeFile(fs::path(MOUSECFG_TEST_FIXTURES) / "../fuzz/seeds/ui_script" / seed);
    ASSERT_TRUE(text) << seed;
    const UiScript script = ParseUiScript(*text);
    EXPECT_FALSE(script.error) << seed << ": " << script.error->reason;
  }
}

}  // namespace
}  // namespace mousecfg
