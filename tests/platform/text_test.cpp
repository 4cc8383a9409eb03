#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace mousecfg {
namespace {

struct SplitCase {
  std::string text, separator;
  std::vector<std::string> pieces;
};

TEST(SplitString, KeepsEmptyPiecesAndTheRestAfterTheLastSeparator) {
  const SplitCase cases[] = {
      {"1600,2", ",", {"1600", "2"}}, {"a,b,,c", ",", {"a", "b", "", "c"}},
      {"a,", ",", {"a", ""}},         {"", ",", {""}},
      {"a--b", "--", {"a", "b"}},     {"a-b", "--", {"a-b"}},
      {"x,y", "", {"x,y"}},           {"", "", {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitString(c.text, c.separator), c.pieces)
        << '"' << c.text << "\" at \"" << c.separator << '"';
  }
  EXPECT_EQ(SplitString(std::u16string(u"é,ü"), std::u16string(u",")),
            (std::vector<std::u16string>{u"é", u"ü"}));
}

TEST(Trim, RemovesBlanksOnlyAndKeepsEveryCharacter) {
  struct Case {
    std::string text, left, right, both;
  };
  const Case cases[] = {
      {"  800 ", "800 ", "  800", "800"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"\t1 ", "\t1 ", "\t1", "\t1"},
      {" 中文 é ", "中文 é ", " 中文 é", "中文 é"},
  };
  SetAnsiCodePage(1252);  // trimming must not depend on what the code page can represent
  for (const auto& c : cases) {
    EXPECT_EQ(TrimLeft(c.text), c.left) << c.text;
    EXPECT_EQ(TrimRight(c.text), c.right) << c.text;
    EXPECT_EQ(Trim(c.text), c.both) << c.text;
  }
  SetAnsiCodePage(kCodePageUtf8);
}

struct CodePageCase {
  unsigned codePage;
  std::string utf8;
  std::string ansi;
};

TEST(EqualsIgnoreCase, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("VerticalLayout", "verticallayout"));
  EXPECT_TRUE(EqualsIgnoreCase("", ""));
  EXPECT_FALSE(EqualsIgnoreCase("Label", "Labe"));
  EXPECT_FALSE(EqualsIgnoreCase("[", "{"));  // 0x5B and 0x7B differ by the case bit alone
  EXPECT_FALSE(EqualsIgnoreCase("\xC4", "\xE4"));
}

TEST(CodePages, ConvertIntoTheAnsiCodePageWithQuestionMarksForMissingCharacters) {
  const CodePageCase cases[] = {
      {1252, "\xC3\xA9", "\xE9"},                          // é
      {1252, "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},  // café €
      {1252, "\xE4\xB8\xAD", "?"},                         // 中 is not in 1252
      {1252, "a\xF0\x9F\x98\x80z", "a?z"},                 // one '?' for a whole 4-byte character
      {1252,
       "a\xFF"
       "b",
       "a?b"},                                                // invalid UTF-8 -> U+FFFD -> '?'
      {936, "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},  // 中文
      {936, "\xC3\xA9", "\xA8\xA6"},                          // é exists in GBK
      {936, "\xE2\x82\xAC", "\x80"},                          // € is 0x80 in CP936
      {65001, "\xC3\xA9", "\xC3\xA9"},
      {65001, "a\xC3", "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SetAnsiCodePage(c.codePage);
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << "code page " << c.codePage << " text " << c.utf8;
  }
  SetAnsiCodePage(kCodePageUtf8);
}

TEST(CodePages, ConvertFromTheAnsiCodePageWithReplacementForInvalidBytes) {
  const CodePageCase cases[] = {
      {1252, "caf\xC3\xA9", "caf\xE9"},
      {1252, "\xE2\x82\xAC", "\x80"},
      {1252, "\xEF\xBF\xBD", "\x81"},  // 0x81 is undefined in 1252
      {936, "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
      {936, "a\xEF\xBF\xBD", "a\xD6"},  // a lead byte cut off at the end
      {936, "", ""},
      {1252, "a", std::string("a\0b", 3)},  // stops at the first zero byte
  };
  for (const auto& c : cases) {
    SetAnsiCodePage(c.codePage);
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << "code page " << c.codePage;
  }
  SetAnsiCodePage(kCodePageUtf8);
}

TEST(CodePages, UnknownCodePageGivesEmptyText) {
  EXPECT_EQ(Utf8ToCodePage("abc", 99999), "");
  EXPECT_EQ(CodePageToUtf8("abc", 99999), "");
}

TEST(Utf16, RoundTripsAndReplacesInvalidUnits) {
  const std::string text = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // Aé中😀
  EXPECT_EQ(Utf8ToUtf16(text), u"A\u00E9\u4E2D\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  EXPECT_EQ(WideToUtf8(u"\xD800"
                       u"x"),
            "\xEF\xBF\xBDx");                        // lone high surrogate
  EXPECT_EQ(WideToUtf8(u"\xDC00"), "\xEF\xBF\xBD");  // lone low surrogate
  EXPECT_EQ(WideToUtf8(std::u16string(u"ab\0cd", 5)), "ab");
  EXPECT_EQ(WideToUtf8(u""), "");
  // Overlong, surrogate and truncated UTF-8 sequences each become one replacement character.
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(Utf8ToUtf16("\xE4\xB8"), u"\uFFFD");
}

TEST(TypedNumberTest, OnlyLeadingDigitsWithoutAMinusNameANumber) {
  struct Case {
    std::string_view text;
    std::optional<int> value;
  };
  for (const Case& c :
       {Case{"400", 400}, Case{" \t+12x", 12}, Case{"0070", 70}, Case{"99999999999", INT32_MAX},
        Case{"abc", std::nullopt}, Case{"", std::nullopt}, Case{"  ", std::nullopt},
        Case{"-400", std::nullopt}, Case{"+", std::nullopt}, Case{"x12", std::nullopt}}) {
    EXPECT_EQ(ParseTypedNumber(c.text), c.value) << c.text;
  }
}

}  // namespace
}  // namespace mousecfg
