/*
 * Tests the INI functions. Reads match names without regard to case, strip quotes, accept every
 * line ending and parse numbers as the C runtime does. Writes edit in place, keep comments and
 * line endings, and refuse names or values that would change the file's shape. Byte order marks
 * are accepted. AskFile and AskSnapshot turn each question into text, so one expected string
 * checks both the file functions and an IniSnapshot. A final test replays edits on an IniDocument
 * and on the file and requires identical bytes.
 */
#include "platform/ini/ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>

#include "platform/ini/ini_document.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

// Binary mode writes "\r" and "\r\n" exactly as given, with no newline translation.
void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// "<missing>" tells an absent file apart from an empty one.
std::string ReadFile(const fs::path& path) { return ReadWholeFile(path).value_or("<missing>"); }

// The second [config] is ignored by key lookups, so Later falls back to the default, yet
// IniSectionNames still lists it. A missing file reads as "" or 0.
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
  // IniReadSection keeps both Name and name, so duplicates collapse only in single-key lookups;
  // keys and values come back trimmed.
  EXPECT_EQ(
      IniReadSection(file, "config"),
      (std::vector<IniLine>{{"WriteTimes", "3"}, {"Name", "first"}, {"name", "second"}, {"Empty", ""}}));
  EXPECT_TRUE(IniReadSection(file, "Nope").empty());
  EXPECT_EQ(IniSectionNames(file), (std::vector<std::string>{"Config", "config", "Other"}));
}

// One question asked of a file, its answer as text: lists joined by '|', a missing string read
// as "<default>", a missing integer as -1.
enum class Ask { kString, kInt, kSection, kSectionText, kKeyNames };

// The key is ignored by the section-wide asks.
struct Question {
  Ask ask;
  std::string section, key;
};

// A separator goes before every item but the first, so {"a","b"} gives "a|b" and an empty list
// gives "".
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : "|") + item;
  return text;
}

std::string Joined(const std::vector<IniLine>& pairs) {
  std::vector<std::string> items;
  for (const auto& [key, value] : pairs) items.push_back(key + "=" + value);
  return Joined(items);
}

// Integers get -1 as the default, so a missing one reads as the text "-1".
std::string AskFile(const fs::path& file, const Question& q) {
  switch (q.ask) {
    case Ask::kString:
      return IniReadString(file, q.section, q.key, "<default>");
    case Ask::kInt:
      return std::to_string(IniReadInt(file, q.section, q.key, -1));
    case Ask::kSection:
      return Joined(IniReadSection(file, q.section));
    case Ask::kSectionText:
      return Joined(IniSectionText(file, q.section));
    case Ask::kKeyNames:
      return Joined(IniKeyNames(file, q.section));
  }
  // Reached only for a value outside the enum, so every path returns.
  return {};
}

std::string AskSnapshot(const IniSnapshot& snapshot, const Question& q) {
  switch (q.ask) {
    case Ask::kString:
      return snapshot.String(q.section, q.key, "<default>");
    case Ask::kInt:
      return std::to_string(snapshot.Int(q.section, q.key, -1));
    case Ask::kSection:
      return Joined(snapshot.Section(q.section));
    case Ask::kSectionText:
      return Joined(snapshot.SectionText(q.section));
    case Ask::kKeyNames:
      return Joined(snapshot.KeyNames(q.section));
  }
  return {};
}

struct ReadCase {
  std::string what;
  std::string content;
  Question question;
  std::string expected;
};

// Each case through the file functions and through one snapshot of the file: the answers agree.
void ExpectAnswers(const std::vector<ReadCase>& cases) {
  TempDir dir;
  const auto file = dir / "t.ini";
  for (const auto& c : cases) {
    WriteFile(file, c.content);
    const auto& q = c.question;
    const std::string where = c.what + ": [" + q.section + "] " + q.key;
    EXPECT_EQ(AskFile(file, q), c.expected) << where;
    EXPECT_EQ(AskSnapshot(IniSnapshot::Read(file), q), c.expected) << where;
  }
}

// CR alone, LF and CR LF all end a line, and a last line without an ending is still read. ShowTips
// shows in the section text but not among the key names.
TEST(IniRead, EveryKindOfLineEndEndsALine) {
  const std::pair<std::string, std::string> files[] = {
      {"CR", "[Set]\rLanguage=3\rShowTips\r[Other]\rLanguage=9\r"},
      {"LF", "[Set]\nLanguage=3\nShowTips\n[Other]\nLanguage=9\n"},
      {"CR LF", "[Set]\r\nLanguage=3\r\nShowTips\r\n[Other]\r\nLanguage=9\r\n"},
      {"mixed, no last line end", "[Set]\rLanguage=3\r\nShowTips\n[Other]\r\nLanguage=9"},
  };
  const std::pair<Question, std::string> questions[] = {
      {{Ask::kString, "Set", "Language"}, "3"},
      {{Ask::kInt, "Other", "Language"}, "9"},
      {{Ask::kKeyNames, "Set", ""}, "Language"},
      {{Ask::kSectionText, "Set", ""}, "Language=3|ShowTips"},
  };
  std::vector<ReadCase> cases;
  // Four files times four questions makes sixteen cases.
  for (const auto& [what, content] : files)
    for (const auto& [question, expected] : questions) cases.push_back({what, content, question, expected});
  ExpectAnswers(cases);
}

// A matching pair of " or ' around a value is removed, but a lone quote, unequal quotes, a single
// quote character or inner quotes stay. Caller names lose spaces but not tabs, while names in the
// file lose both. Only ';' starts a comment, even after blanks, and a line without '=' is no key.
// An empty value, quoted or not, gives the integer default instead of 0.
TEST(IniRead, QuotesCommentsBareLinesAndNamesAsWindowsReadsThem) {
  const std::string file =
      "; Name=comment\n"
      "[Set]\n"
      "Name=\"Mouse A \"\n"
      "Count='12'\n"
      "Negative=' -7x'\n"
      "Open=\"open\n"
      "Mixed='x\"\n"
      "One=\"\n"
      "Quoted=\"\"\n"
      "Inner=\"a\"b\"\n"
      "Empty=\n"
      "#Colour=red\n"
      "ShowTips\n"
      "  ;Hidden=1\n"
      "\n"
      "\t Padded \t=  v w \t\n"
      "[Language]\n"
      "Id=7\n";
  // Every case asks about the same file text.
  const auto c = [&](std::string what, Question question, std::string expected) {
    return ReadCase{std::move(what), file, std::move(question), std::move(expected)};
  };
  ExpectAnswers({
      c("quotes around a value go", {Ask::kString, "Set", "Name"}, "Mouse A "),
      c("integers lose quotes first", {Ask::kInt, "Set", "Count"}, "12"),
      c("single quotes go too", {Ask::kString, "Set", "Count"}, "12"),
      c("quoted integer text", {Ask::kInt, "Set", "Negative"}, "-7"),
      c("a lone quote stays", {Ask::kString, "Set", "Open"}, "\"open"),
      c("unequal quotes stay", {Ask::kString, "Set", "Mixed"}, "'x\""),
      c("a one-character quote stays", {Ask::kString, "Set", "One"}, "\""),
      c("an empty quoted value", {Ask::kString, "Set", "Quoted"}, ""),
      c("inner quotes stay", {Ask::kString, "Set", "Inner"}, "a\"b"),
      c("an empty integer is the default", {Ask::kInt, "Set", "Empty"}, "-1"),
      c("so is an empty quoted one", {Ask::kInt, "Set", "Quoted"}, "-1"),
      c("an empty string is empty", {Ask::kString, "Set", "Empty"}, ""),
      c("blanks around the caller's names", {Ask::kString, " Set ", " Name "}, "Mouse A "),
      c("blanks around another section", {Ask::kInt, " Language ", "Id"}, "7"),
      c("a tab before the section name", {Ask::kString, "\tSet", "Name"}, "<default>"),
      c("a tab after the key name", {Ask::kString, "Set", "Name\t"}, "<default>"),
      c("blanks and tabs in the file", {Ask::kString, "Set", "Padded"}, "v w"),
      c("'#' starts a key", {Ask::kString, "Set", "#Colour"}, "red"),
      c("a bare line is no key", {Ask::kString, "Set", "ShowTips"}, "<default>"),
      c("';' starts a comment", {Ask::kString, "Set", ";Hidden"}, "<default>"),
      c("a comment before any section", {Ask::kString, "Set", "; Name"}, "<default>"),
      c("key names", {Ask::kKeyNames, "set", ""},
        "Name|Count|Negative|Open|Mixed|One|Quoted|Inner|Empty|#Colour|Padded"),
      c("section text keeps quotes and bare lines", {Ask::kSectionText, "SET", ""},
        "Name=\"Mouse A \"|Count='12'|Negative=' -7x'|Open=\"open|Mixed='x\"|One=\"|Quoted=\"\"|"
        "Inner=\"a\"b\"|Empty=|#Colour=red|ShowTips|Padded=v w"),
      c("section pairs keep quotes", {Ask::kSection, " Set ", ""},
        "Name=\"Mouse A \"|Count='12'|Negative=' -7x'|Open=\"open|Mixed='x\"|One=\"|Quoted=\"\"|"
        "Inner=\"a\"b\"|Empty=|#Colour=red|Padded=v w"),
      c("a missing section", {Ask::kSectionText, "None", ""}, ""),
  });
}

// Parsing stops at the first non-digit, and no digits gives 0. Anything beyond 32 bits, and also
// "-1", gives the all-ones value.
TEST(IniRead, ParsesUnsigned32BitNumbersLikeTheCRuntime) {
  const std::pair<std::string, std::uint32_t> cases[] = {
      {"4294967295", 0xFFFFFFFF},           {" 42", 42},        {"12ab", 12}, {"4294967296", 0xFFFFFFFF},
      {"99999999999999999999", 0xFFFFFFFF}, {"-1", 0xFFFFFFFF}, {"", 0},      {"x", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseCUnsigned32(text), value) << '"' << text << '"';
}

// Leading spaces and tabs are skipped and one sign is read. Parsing stops at the first non-digit,
// so "1 2" gives 1. Overflow clamps to INT_MAX or INT_MIN.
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

  // 4294967295 comes back as INT_MAX, so IniReadInt reads a signed int. A missing key gives the
  // caller's default, 4.
  TempDir dir;
  WriteFile(dir / "n.ini", "[S]\nA= -12x\nB=4294967295\n");
  EXPECT_EQ(IniReadInt(dir / "n.ini", "s", "a"), -12);
  EXPECT_EQ(IniReadInt(dir / "n.ini", "s", "b"), INT_MAX);
  EXPECT_EQ(IniReadInt(dir / "n.ini", "s", "c", 4), 4);
}

// A replacement keeps the key text before '=' with its blank ("Profile0 =") and the section's own
// spelling. A new key goes after the section's last key line but before its blank line. A new
// section is appended at the end.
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

// Each new line ends as the file's first line does: "a=1\r[S]\r\n" gains "K=v\r". An unterminated
// last line first gets that ending, as with y=2. Replacing a key on a middle line adds no ending.
// Caller names are trimmed, so " s " matches [S].
TEST(IniWrite, NewLinesEndAsTheFilesFirstLineAndReadBack) {
  struct Case {
    std::string before, section, key, after;
  };
  const Case cases[] = {
      {"[S]\r", "S", "K", "[S]\rK=v\r"},
      {"[S]\rx=1\r", "S", "K", "[S]\rx=1\rK=v\r"},
      {"a=1\r[S]\r\n", "S", "K", "a=1\r[S]\r\nK=v\r"},
      {"[S]\rK=1\rx=1", "S", "K", "[S]\rK=v\rx=1"},
      {"[S]\nx=1\r\n[T]\ry=2", "T", "K", "[S]\nx=1\r\n[T]\ry=2\nK=v\n"},
      {"[S]\r\nx=1\r\n", " New ", " K ", "[S]\r\nx=1\r\n[New]\r\nK=v\r\n"},
      {"[S]\nx=1\n", " s ", " K ", "[S]\nx=1\nK=v\n"},
  };
  TempDir dir;
  const auto file = dir / "e.ini";
  for (const auto& c : cases) {
    WriteFile(file, c.before);
    ASSERT_TRUE(IniWriteString(file, c.section, c.key, "v")) << c.before;
    EXPECT_EQ(ReadFile(file), c.after) << c.before;
    EXPECT_EQ(IniReadString(file, c.section, c.key), "v") << c.before;
    // Reading x back shows the lines around the edit survived.
    if (c.before.find("x=1") != std::string::npos) {
      EXPECT_EQ(IniReadInt(file, "S", "x"), 1) << c.before;
    }
  }
}

// CR and LF anywhere, '=' in a key and ']' in a section are all refused, and the file stays byte
// for byte as before.
TEST(IniWrite, NamesAndValuesThatWouldChangeTheFilesShapeAreRefused) {
  enum class Change { kWrite, kWriteInt, kDeleteKey, kDeleteSection };
  struct Case {
    const char* what;
    Change change;
    std::string section, key, value;
  };
  const Case cases[] = {
      {"a value adding a section", Change::kWrite, "S", "x", "2\n[Other]\nInjected=1"},
      {"a CR in a value", Change::kWrite, "S", "x", "a\rb"},
      {"a line break in a key", Change::kWrite, "S", "K\r\n", "1"},
      {"a line break in a section", Change::kWrite, "S\r", "K", "1"},
      {"'=' in a key", Change::kWrite, "S", "a=b", "1"},
      {"']' in a section", Change::kWrite, "S]x", "K", "1"},
      {"an integer under a bad key", Change::kWriteInt, "S", "K\n", "1"},
      {"an integer in a bad section", Change::kWriteInt, "[S]", "K", "1"},
      {"deleting a key with a line break", Change::kDeleteKey, "S", "x\n", ""},
      {"deleting a key with '='", Change::kDeleteKey, "S", "x=1", ""},
      {"deleting a key of a bad section", Change::kDeleteKey, "S]", "x", ""},
      {"deleting a section with a line break", Change::kDeleteSection, "S\n", "", ""},
      {"deleting a section with ']'", Change::kDeleteSection, "S]", "", ""},
  };
  const std::string before = "[S]\r\nx=1\r\n[T]\ny=2\n";
  TempDir dir;
  const auto file = dir / "r.ini";
  for (const auto& c : cases) {
    WriteFile(file, before);
    // Starting from true means a case that reached no branch would fail the check below.
    bool done = true;
    switch (c.change) {
      case Change::kWrite:
        done = IniWriteString(file, c.section, c.key, c.value);
        // A refused write to a file not yet there must also leave it uncreated, so the check comes
        // before any file is made.
        EXPECT_FALSE(IniWriteString(dir / "new.ini", c.section, c.key, c.value)) << c.what;
        EXPECT_FALSE(fs::exists(dir / "new.ini")) << c.what;
        break;
      case Change::kWriteInt:
        done = IniWriteInt(file, c.section, c.key, 1);
        break;
      case Change::kDeleteKey:
        done = IniDeleteKey(file, c.section, c.key);
        break;
      case Change::kDeleteSection:
        done = IniDeleteSection(file, c.section);
        break;
    }
    EXPECT_FALSE(done) << c.what;
    EXPECT_EQ(ReadFile(file), before) << c.what;
  }
}

// A new file gets LF endings, since it has no first line to copy. An unterminated last line gains
// a line end before the appended key. A missing folder is an error and is not created.
TEST(IniWrite, CreatesMissingFilesAndAppendsToFilesWithoutFinalNewline) {
  TempDir dir;
  ASSERT_TRUE(IniWriteInt(dir / "new.ini", "Set", "Lang", 3));
  EXPECT_EQ(ReadFile(dir / "new.ini"), "[Set]\nLang=3\n");
  WriteFile(dir / "tail.ini", "[A]\nx=1");
  ASSERT_TRUE(IniWriteString(dir / "tail.ini", "A", "y", "2"));
  EXPECT_EQ(ReadFile(dir / "tail.ini"), "[A]\nx=1\ny=2\n");
  EXPECT_FALSE(IniWriteString(dir / "no-such-folder" / "x.ini", "A", "b", "c"));
}

// Deleting a section removes its header and all its keys. Deleting from an absent file succeeds
// without creating it.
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

// The fuzz target edits INI text in memory; the file functions must do the same edits to the file.
TEST(IniFile, WritesAndDeletesLeaveTheFileAsTheDocumentsEditsLeaveItsText) {
  // The texts cover case-duplicate sections, a UTF-8 mark with CR endings, a UTF-16 mark (built
  // with an explicit length to keep its zero bytes), a bare line before any section, and an empty
  // file.
  const std::string texts[] = {
      "[Set]\r\nA=1\r\n\r\n[set]\nB=2",
      "\xEF\xBB\xBF; note\r[Set]\r  a = x \r",
      std::string("\xFF\xFE[\0S\0]\0\n\0A\0=\0\x31\0", 16),
      "bare line\n[Other]\n",
      "",
  };
  struct Step {
    const char* what;
    std::function<bool(IniDocument&)> edit;
    std::function<bool(const fs::path&)> onFile;
  };
  const Step steps[] = {
      {"replace a key", [](IniDocument& d) { return d.WriteString(" set ", "a", "9"); },
       [](const fs::path& f) { return IniWriteString(f, " set ", "a", "9"); }},
      {"append a key", [](IniDocument& d) { return d.WriteString("Set", "New", " v "); },
       [](const fs::path& f) { return IniWriteString(f, "Set", "New", " v "); }},
      {"append a section", [](IniDocument& d) { return d.WriteString("Fresh", "K", "\"q\""); },
       [](const fs::path& f) { return IniWriteString(f, "Fresh", "K", "\"q\""); }},
      {"delete a key", [](IniDocument& d) { return d.DeleteKey("SET", "A"); },
       [](const fs::path& f) { return IniDeleteKey(f, "SET", "A"); }},
      {"delete a section", [](IniDocument& d) { return d.DeleteSection("other"); },
       [](const fs::path& f) { return IniDeleteSection(f, "other"); }},
  };
  TempDir dir;
  const auto file = dir / "edits.ini";
  for (const std::string& text : texts) {
    WriteFile(file, text);
    IniDocument document = IniDocument::FromBytes(text);
    // Edits pile up on both the document and the file, so each step starts from the previous
    // step's result.
    for (const Step& step : steps) {
      const bool changed = step.edit(document);
      const std::string before = ReadFile(file);
      // The file call must succeed even when the document reports no change, as when deleting a
      // section that is not there; the file must then stay unchanged.
      EXPECT_TRUE(step.onFile(file)) << step.what;
      EXPECT_EQ(ReadFile(file), changed ? document.ToBytes() : before) << step.what << " in " << text;
    }
  }
}

TEST(IniFile, AcceptsByteOrderMarksAndHasNoLengthLimit) {
  TempDir dir;
  // A UTF-8 mark is kept in front when the file is rewritten.
  WriteFile(dir / "bom8.ini", "\xEF\xBB\xBF[S]\nK=\xC3\xA9\n");
  EXPECT_EQ(IniReadString(dir / "bom8.ini", "S", "K"), "\xC3\xA9");
  ASSERT_TRUE(IniWriteString(dir / "bom8.ini", "S", "J", "1"));
  EXPECT_EQ(ReadFile(dir / "bom8.ini"), "\xEF\xBB\xBF[S]\nK=\xC3\xA9\nJ=1\n");

  // The UTF-16 value is returned as UTF-8, so the one byte E9 reads as C3 A9; the explicit length
  // keeps the zero bytes in the string.
  WriteFile(dir / "bom16.ini", std::string("\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE9\0\n\0", 18));
  EXPECT_EQ(IniReadString(dir / "bom16.ini", "S", "K"), "\xC3\xA9");

  // A second mark is a character of the first line, so "[S]" behind it is no section, before and
  // after a write: the key written reads back.
  WriteFile(dir / "two_marks16.ini", std::string("\xFF\xFE\xFF\xFE[\0S\0]\0", 10));
  EXPECT_TRUE(IniSectionNames(dir / "two_marks16.ini").empty());
  ASSERT_TRUE(IniWriteString(dir / "two_marks16.ini", "S", "K", "1"));
  EXPECT_EQ(IniReadString(dir / "two_marks16.ini", "S", "K"), "1");
  EXPECT_EQ(IniSectionNames(dir / "two_marks16.ini"), std::vector<std::string>{"S"});

  // A 10000-character value round-trips, so values have no fixed length limit.
  const std::string longValue(10000, 'x');
  ASSERT_TRUE(IniWriteString(dir / "long.ini", "S", "K", longValue));
  EXPECT_EQ(IniReadString(dir / "long.ini", "S", "K"), longValue);
}

}  // namespace
}  // namespace mousecfg
