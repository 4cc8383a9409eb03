// The 29 language files: lan_en.ini's sections and ids in every one, within what is read of them;
// a file marked as holding the English texts holds exactly those; [Controls] lines that name
// main-window controls.
#include <gtest/gtest.h>

#include <set>

#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "resources/built_skin.h"
#include "ui/language_codes.h"
#include "ui/language_file.h"

namespace mousecfg {
namespace {

// The first line of a file that has no translation yet (scripts/sync-languages writes it).
constexpr std::string_view kEnglishMarker =
    "; English texts: this language has no translation yet (scripts/sync-languages writes this file).";

// The path of a language file: MOUSECFG_SOURCE_RES/Language/<code>.ini.
fs::path LanguageFile(std::string_view code) {
  return fs::path(MOUSECFG_SOURCE_RES) / "Language" / (std::string(code) + ".ini");
}

// True only for a readable file whose text begins with the marker line; an unreadable file counts
// as unmarked.
bool MarkedEnglish(const fs::path& file) {
  const std::optional<std::string> text = ReadWholeFile(file);
  return text && text->starts_with(kEnglishMarker);
}

// Returns the section's ids in the order IniReadSection gives them.
std::vector<std::string> Ids(const fs::path& file, std::string_view section) {
  std::vector<std::string> ids;
  for (const auto& [id, text] : IniReadSection(file, section)) ids.push_back(id);
  return ids;
}

// Every language file has lan_en's section names, in the same order. Each section except
// [Controls] has the same ids, in the same order.
TEST(LanguageFilesTest, EachFileHoldsTheEnglishSectionsAndIdsInOrder) {
  const fs::path english = LanguageFile("lan_en");
  const std::vector<std::string> sections = IniSectionNames(english);
  for (const std::string_view code : kLanguageCodes) {
    SCOPED_TRACE(code);
    const fs::path file = LanguageFile(code);
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(IniSectionNames(file), sections);
    for (const std::string& section : sections)
      if (section != kControlsSection) EXPECT_EQ(Ids(file, section), Ids(english, section)) << section;
  }
}

// Each line of a section must fit in 199 UTF-16 units. The whole section, with one terminator per
// line and one closing terminator, must fit in 4096 units.
TEST(LanguageFilesTest, EachTextSectionFitsWhatIsReadOfIt) {
  constexpr size_t kSectionUnits = 4096;  // UTF-16 units read of a whole section
  constexpr size_t kLineUnits = 199;
  for (const std::string_view code : kLanguageCodes) {
    for (const std::string_view section :
         {kCommonTextsSection, kMacroTextsSection, kMouseTextsSection, kMousePageSection, kMacroPageSection,
          kMacroPopupSection, kControlsSection}) {
      SCOPED_TRACE(std::string(code) + " " + std::string(section));
      size_t units = 1;  // the closing terminator
      for (const std::string& line : IniSectionText(LanguageFile(code), section)) {
        const size_t lineUnits = Utf8ToUtf16(line).size();
        EXPECT_LE(lineUnits, kLineUnits) << line;
        // Each line adds its units plus one terminator. Two lines of 10 and 20 units total 1 + 11
        // + 21 = 33.
        units += lineUnits + 1;
      }
      EXPECT_LE(units, kSectionUnits);
    }
  }
}

// A file that begins with the marker must equal lan_en in every section except the font-name
// section. At least one file must carry the marker.
TEST(LanguageFilesTest, AFileMarkedEnglishHoldsTheEnglishTexts) {
  const fs::path english = LanguageFile("lan_en");
  int marked = 0;
  for (const std::string_view code : kLanguageCodes) {
    const fs::path file = LanguageFile(code);
    if (!MarkedEnglish(file)) continue;
    SCOPED_TRACE(code);
    ++marked;
    for (const std::string& section : IniSectionNames(english))
      if (section != kFontNameSection)
        EXPECT_EQ(IniReadSection(file, section), IniReadSection(english, section));
  }
  EXPECT_GT(marked, 0) << "no file is marked with the line sync-languages writes";
}

// Each [Controls] entry in every language has the form name=kind,width. The name must be a control
// in MainWnd.xml of both skins, the kind one of the four listed, and the width a non-empty run of
// digits.
TEST(LanguageFilesTest, ControlsLinesNameMainWindowControlsAKindAndAWidth) {
  const std::set<std::string> kinds = {"option", "label", "button", "edit"};
  for (const char* folder : testing::kSkinFolders) {
    testing::BuiltSkin skin(folder, "MainWnd.xml");
    ASSERT_TRUE(skin.Built()) << skin.Error();
    for (const std::string_view code : kLanguageCodes) {
      for (const auto& [name, value] : IniReadSection(LanguageFile(code), kControlsSection)) {
        SCOPED_TRACE(std::string(folder) + " " + std::string(code) + " " + name + "=" + value);
        EXPECT_NE(skin.Manager().FindControl(name), nullptr);
        const size_t comma = value.find(',');
        // A value without a comma fails here and ends the whole test, since ASSERT returns from
        // the test body.
        ASSERT_NE(comma, std::string::npos);
        EXPECT_TRUE(kinds.contains(value.substr(0, comma)));
        const std::string width = value.substr(comma + 1);
        EXPECT_TRUE(!width.empty() && width.find_first_not_of("0123456789") == std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace mousecfg
