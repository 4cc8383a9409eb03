// The fonts the program ships: the font list read into the window's two maps, each usable font
// added to this process's fontconfig fonts, all of them removed again when the program exits.
#include "platform/sys/private_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/font_list.h"
#include "main_window_fixture.h"

namespace mousecfg {
namespace {

using FontMap = std::map<std::string, std::string>;

// Each test starts with no private fonts and two copies of one built font, a.ttf and b.ttf. The
// destructor removes all added fonts again, so none outlive the test.
class PrivateFontsTest : public MainWindowTest {
 protected:
  PrivateFontsTest() {
    ClearPrivateFonts();
    fs::create_directories(Program() / "res/Font");
    for (const char* name : {"a.ttf", "b.ttf"})
      fs::copy_file(fs::path(MOUSECFG_BUILT_RES) / "Font/DejaVuSans.ttf", Program() / "res/Font" / name);
  }
  ~PrivateFontsTest() override { ClearPrivateFonts(); }

  // Writes the font list at kFontListFile under the program folder, where the window reads it.
  void WriteList(std::string_view json) { ASSERT_TRUE(AtomicWriteFile(Program() / kFontListFile, json)); }
  // The files fontconfig holds for this process, by their names in res/Font.
  static std::vector<std::string> AddedFiles() {
    std::vector<std::string> names;
    for (const fs::path& file : PrivateFontFiles()) names.push_back(file.filename().string());
    // Sorting by file name makes the comparison independent of the order in which the files are
    // returned.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PrivateFontsTest, EachUsableEntryOfTheListIsAddedOnce) {
  struct Case {
    const char* what;
    const char* list;
    FontMap byName;
    FontMap registered;
    std::vector<std::string> added;
  };
  // byName keeps every entry read before a fault, missing files included. registered holds only
  // the fonts actually added, keyed by "./res/Font/" plus the font name, and added lists their
  // files.
  const Case cases[] = {
      {"one name twice: the later path",
       R"({"Font": [{"FontName": "Face", "FontPath": "res/Font/a.ttf"},
                    {"FontName": "Face", "FontPath": "res/Font/b.ttf"}]})",
       {{"Face", "res/Font/b.ttf"}},
       {{"./res/Font/Face", "res/Font/b.ttf"}},
       {"b.ttf"}},
      {"a missing file is skipped, the next added",
       R"({"Font": [{"FontName": "Gone", "FontPath": "res/Font/gone.ttf"},
                    {"FontName": "Here", "FontPath": "res/Font/b.ttf"}]})",
       {{"Gone", "res/Font/gone.ttf"}, {"Here", "res/Font/b.ttf"}},
       {{"./res/Font/Here", "res/Font/b.ttf"}},
       {"b.ttf"}},
      {"a fault after one entry keeps it",
       R"({"Font": [{"FontName": "First", "FontPath": "res/Font/a.ttf"}, {"FontName": 7},
                    {"FontName": "Late", "FontPath": "res/Font/b.ttf"}]})",
       {{"First", "res/Font/a.ttf"}},
       {{"./res/Font/First", "res/Font/a.ttf"}},
       {"a.ttf"}},
      {"paths out of the folder and names that are no file name are refused",
       R"({"Font": [{"FontName": "Up", "FontPath": "../a.ttf"},
                    {"FontName": "Root", "FontPath": "/usr/share/fonts/a.ttf"},
                    {"FontName": "x/y", "FontPath": "res/Font/a.ttf"},
                    {"FontName": "", "FontPath": "res/Font/a.ttf"}]})",
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the case's expected file list starts from empty.
    ClearPrivateFonts();
    WriteList(c.list);
    // The window is built without Start, so only the LoadPrivateFonts call below adds fonts.
    COrvMainWnd window(MainWindowBench::Setup(boxes));
    window.LoadPrivateFonts(Program() / kFontListFile);
    EXPECT_EQ(window.fontsByName, c.byName);
    EXPECT_EQ(window.registeredFonts, c.registered);
    EXPECT_EQ(AddedFiles(), c.added);
  }
}

TEST_F(PrivateFontsTest, TheListedFontsLastUntilTheProgramExits) {
  WriteList(R"({"Font": [{"FontName": "DejaVuSans", "FontPath": "res/Font/a.ttf"}]})");
  Start();
  EXPECT_EQ(AddedFiles(), std::vector<std::string>{"a.ttf"});
  // ExitApplication removes the added fonts and empties registeredFonts.
  window->ExitApplication();
  EXPECT_TRUE(AddedFiles().empty());
  EXPECT_TRUE(window->registeredFonts.empty());
}

TEST_F(PrivateFontsTest, WithoutAListNothingIsAdded) {
  fs::remove(Program() / kFontListFile);
  Start();
  EXPECT_TRUE(window->fontsByName.empty());
  EXPECT_TRUE(AddedFiles().empty());
}

}  // namespace
}  // namespace mousecfg
