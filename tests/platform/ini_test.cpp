#include "platform/ini/ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "support/temp_dir.h"

namespace mousecfg {
namespace {

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& path) { return ReadWholeFile(path).value_or("<missing>"); }

TEST(IniRead, MatchesNamesWithoutCaseTrimsValuesAndTakesTheFirstDuplicate) {
  TempDir dir;
  const auto file = dir / "a.ini";
  WriteFile(file,
            "; comment=1\r\n"
            "[Config]\r\n"
            "  WriteTimes =  3  \r\n"
            "Name=first\r\n"
            "name=second\r\n"
            "Empty=\r\n"
            "[config]\r\n"
            "Later=1\r\n"
            "[Other]\r\n"
            "Name=other\r\n");
  struct Case {
    std::string section, key, expected;
  };
  const Case cases[] = {
      {"CONFIG", "writetimes", "3"},   {"Config", "NAME", "first"}, {"Config", "Empty", ""},
      {"Config", "Missing", "dflt"},   {"Missing", "Name", "dflt"}, {"Other", "name", "other"},
      {"Config", "; comment", "dflt"}, {"Config", "Later", "dflt"},  // only the first section of a name is
                                                                     // read
  };
  for (const auto& c : cases)
    EXPECT_EQ(IniReadString(file, c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(IniReadString(dir / "none.ini", "Config", "Name"), "");
  EXPECT_EQ(IniReadInt(dir / "none.ini", "Config", "Name"), 0);
  EXPECT_EQ(
      IniReadSection(file, "config"),
      (std::vector<IniLine>{{"WriteTimes", "3"}, {"Name", "first"}, {"name", "second"}, {"Empty", ""}}));
  EXPECT_TRUE(IniReadSection(file, "Nope").empty());
  EXPECT_EQ(IniSectionNames(file), (std::vector<std::string>{"Config", "config", "Other"}));
}

TEST(IniRead, ParsesIntegersLikeTheCRuntime) {
  const std::pair<std::string, int> cases[] = {
      {"42", 42},
      {"  -7", -7},
      {"+5", 5},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999", INT_MIN},
      {"\t8", 8},
      {"1 2", 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseCInt(text), value) << '"' << text << '"';

  TempDir dir;
  WriteFile(dir / "n.ini", "[S]\nA= -12x\nB=4294967295\n");
  EXPECT_EQ(IniReadInt(dir / "n.ini", "s", "a"), -12);
  EXPECT_EQ(IniReadInt(dir / "n.ini", "s", "b"), INT_MAX);
  EXPECT_EQ(IniReadInt(dir / "n.ini", "s", "c", 4), 4);
}

TEST(IniWrite, ReplacesInPlaceKeepingCommentsOrderAndLineEndings) {
  TempDir dir;
  const auto file = dir / "w.ini";
  WriteFile(file,
            "; keep me\r\n[RANDOM]\r\nProfile0 = 11\r\n; inner\r\nProfile1=22\r\n\r\n[Next]\r\nX=1\r\n");
  ASSERT_TRUE(IniWriteString(file, "random", "PROFILE0", "99"));
  ASSERT_TRUE(IniWriteString(file, "Random", "Profile2", "33"));
  ASSERT_TRUE(IniWriteString(file, "New", "Key", "v"));
  EXPECT_EQ(ReadFile(file),
            "; keep me\r\n[RANDOM]\r\nProfile0 =99\r\n; inner\r\nProfile1=22\r\nProfile2=33\r\n\r\n"
            "[Next]\r\nX=1\r\n[New]\r\nKey=v\r\n");
}

TEST(IniWrite, CreatesMissingFilesAndAppendsToFilesWithoutFinalNewline) {
  TempDir dir;
  ASSERT_TRUE(IniWriteInt(dir / "new.ini", "Set", "Lang", 3));
  EXPECT_EQ(ReadFile(dir / "new.ini"), "[Set]\nLang=3\n");
  WriteFile(dir / "tail.ini", "[A]\nx=1");
  ASSERT_TRUE(IniWriteString(dir / "tail.ini", "A", "y", "2"));
  EXPECT_EQ(ReadFile(dir / "tail.ini"), "[A]\nx=1\ny=2\n");
  EXPECT_FALSE(IniWriteString(dir / "no-such-folder" / "x.ini", "A", "b", "c"));
}

TEST(IniWrite, DeletesKeysAndSections) {
  TempDir dir;
  const auto file = dir / "d.ini";
  WriteFile(file, "[MacUsed]\n0=a\n1=b\n[Keep]\nk=v\n");
  ASSERT_TRUE(IniDeleteKey(file, "macused", "0"));
  EXPECT_EQ(ReadFile(file), "[MacUsed]\n1=b\n[Keep]\nk=v\n");
  ASSERT_TRUE(IniDeleteSection(file, "MACUSED"));
  EXPECT_EQ(ReadFile(file), "[Keep]\nk=v\n");
  ASSERT_TRUE(IniDeleteKey(dir / "absent.ini", "A", "b"));
  EXPECT_FALSE(fs::exists(dir / "absent.ini"));
}

TEST(IniFile, AcceptsByteOrderMarksAndHasNoLengthLimit) {
  TempDir dir;
  WriteFile(dir / "bom8.ini", "\xEF\xBB\xBF[S]\nK=\xC3\xA9\n");
  EXPECT_EQ(IniReadString(dir / "bom8.ini", "S", "K"), "\xC3\xA9");
  ASSERT_TRUE(IniWriteString(dir / "bom8.ini", "S", "J", "1"));
  EXPECT_EQ(ReadFile(dir / "bom8.ini"), "\xEF\xBB\xBF[S]\nK=\xC3\xA9\nJ=1\n");

  WriteFile(dir / "bom16.ini", std::string("\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE9\0\n\0", 18));
  EXPECT_EQ(IniReadString(dir / "bom16.ini", "S", "K"), "\xC3\xA9");

  const std::string longValue(10000, 'x');
  ASSERT_TRUE(IniWriteString(dir / "long.ini", "S", "K", longValue));
  EXPECT_EQ(IniReadString(dir / "long.ini", "S", "K"), longValue);
}

}  // namespace
}  // namespace mousecfg
