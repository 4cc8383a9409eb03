#include "macro/store/macro_names.h"

#include <gtest/gtest.h>

#include <regex>

#include "macro_test_support.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

TEST(MacroNames, NextNumberedNameTakesTheLowestFreeNumber) {
  struct Case {
    std::vector<std::u16string> names;
    std::u16string next;
  };
  const std::vector<Case> cases = {
      {{}, u"New Group"},
      {{u"Other"}, u"New Group"},
      {{u"New Group"}, u"New Group0"},
      {{u"New Group", u"New Group0", u"New Group2"}, u"New Group1"},
      {{u"New Group0"}, u"New Group"},
      {{u"New Group", u"New GroupX"}, u"New Group0"},
      {{u"New Group", u"New Group-5"}, u"New Group"},
      {{u"New Group", u"New Group +0 "}, u"New Group1"},
      {{u"New Group", u"New Group99999999999"}, u"New Group0"},
      {{u"new group"}, u"New Group"},
      // Imported groups may repeat a name; a repeat must not hand out a used name.
      {{u"New Group", u"New Group", u"New Group0"}, u"New Group1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextNumberedName(u"New Group", c.names), c.next)
        << Utf16ToUtf8(c.next) << " after " << c.names.size() << " names";
  }
}

TEST(MacroNames, NumberTextIsOneWholeDecimal32BitInteger) {
  struct Case {
    const char* text;
    bool number;
  };
  for (const Case& c :
       {Case{"0", true}, Case{" -12 ", true}, Case{"+7", true}, Case{"2147483647", true},
        Case{"-2147483648", true}, Case{"2147483648", false}, Case{"", false}, Case{" ", false},
        Case{"-", false}, Case{"1 2", false}, Case{"12a", false}, Case{"0x1", false}})
    EXPECT_EQ(IsNumberText(c.text), c.number) << '"' << c.text << '"';
}

TEST(MacroNames, GuidTextIsUpperCaseWithFourHyphens) {
  test::CountingRandom random;
  const std::string first = NewGuidText(random);
  EXPECT_TRUE(std::regex_match(
      first, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
      << first;
  EXPECT_EQ(first, "00010203-0405-4607-8809-0A0B0C0D0E0F");
  EXPECT_NE(NewGuidText(random), first);

  random.fail = true;
  try {
    NewGuidText(random);
    FAIL() << "no error without random bytes";
  } catch (const GuidError& e) {
    EXPECT_STREQ(e.what(), "generate guid failed!");
  }
}

}  // namespace
}  // namespace mousecfg
