// The program's own file dialog, driven headless like a user would: names typed, buttons and
// rows clicked, the replace question answered by a scripted message box.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/dialogs/fake_dialogs.h"
#include "platform/dui/list.h"
#include "platform/dui/ui_driver.h"
#include "platform/render/file_dialog_wnd.h"
#include "platform/render/skin_file_dialogs.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

namespace fs = std::filesystem;

// Two filters, so the filter combo has items 0 and 1 and each case can check which index comes
// back; index 0 matches the name pattern "*.Mouse.Config".
const FileFilter kConfigFilter{"Config Flie(*.Mouse.Config)", "*.Mouse.Config"};
const FileFilter kDatFilter{"Dat File(*.dat)", "*.dat"};

// Collects the text of each row of the dialog's "folderlist" control, in display order; gives an
// empty vector when no such list is found. The tests expect folders first with a trailing slash,
// then files.
std::vector<std::string> Rows(WindowImplBase& dialog) {
  std::vector<std::string> rows;
  auto* list = dynamic_cast<CListUI*>(dialog.GetPaintManager().FindControl("folderlist"));
  for (int i = 0; list && i < list->GetCount(); ++i) rows.push_back(list->GetItemAt(i)->GetText());
  return rows;
}

class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogTest() {
    CPaintManagerUI::SetResourcePath(fs::path(MOUSECFG_SOURCE_RES) / "res_black");
    // One file per listing rule: a visible config, a .dat file for the second filter, a dot-named
    // config that must stay hidden, and a config one folder down for navigation.
    for (const char* file : {"a.Mouse.Config", "b.dat", ".hidden.Mouse.Config", "sub/c.Mouse.Config"}) {
      fs::create_directories((home / file).parent_path());
      std::ofstream(home / file) << "x";
    }
    // An empty dot-named folder, so listings also show that hidden folders are left out; only
    // "sub/" appears as a folder row.
    fs::create_directories(home / ".dotdir");
    const char* old = std::getenv("HOME");
    oldHome_ = old ? old : "";
    // The dialog opens in $HOME, so pointing it at the temporary folder makes the listed rows
    // predictable; the destructor puts the old value back.
    setenv("HOME", home.path().c_str(), 1);
  }
  ~FileDialogTest() override { setenv("HOME", oldHome_.c_str(), 1); }

  std::optional<FileDialogResult> Show(FileDialogRequest::Mode mode,
                                       std::function<void(WindowImplBase&)> act) {
    return Show(dialogs, mode, std::move(act));
  }
  std::optional<FileDialogResult> Show(FileDialogs& with, FileDialogRequest::Mode mode,
                                       std::function<void(WindowImplBase&)> act) {
    // The scripted actions are registered before Show is called, because the result depends on
    // what those actions type and click in the dialog that Show opens.
    ui.OnModal(std::move(act));
    FileDialogRequest request;
    request.mode = mode;
    request.title = "Export";
    request.filters = {kConfigFilter, kDatFilter};
    // The cases expect the chosen filter's whole extension to be appended (".Mouse.Config" or
    // ".dat"), not this default.
    request.defaultExtension = "Config";
    return with.Show(request);
  }

  TempDir home;
  ManualClock clock;
  MessageLoop loop{clock};
  UiDriver ui{loop};
  FakeMessageBoxes boxes;
  SkinFileDialogs dialogs{boxes};

 private:
  std::string oldHome_;
};

TEST_F(FileDialogTest, ChoicesGiveThePathAndTheFilter) {
  using Mode = FileDialogRequest::Mode;
  struct Case {
    const char* name;
    Mode mode;
    std::function<void(UiDriver&, WindowImplBase&)> act;
    std::optional<fs::path> path;  // under the home folder
    int filterIndex;
  };
  const Case cases[] = {
      {"a save name gets the filter's whole extension", Mode::Save,
       [](UiDriver& ui, WindowImplBase& d) {
         ui.TypeText(d, "nameedit", "profile2");
         ui.Click(d, "okbtn");
       },
       "profile2.Mouse.Config", 0},
      {"a save name with the filter's extension keeps it", Mode::Save,
       [](UiDriver& ui, WindowImplBase& d) {
         ui.TypeText(d, "nameedit", "profile2.Mouse.Config");
         ui.PressEnter();
       },
       "profile2.Mouse.Config", 0},
      {"a save name with part of it or another extension gets it whole", Mode::Save,
       [](UiDriver& ui, WindowImplBase& d) {
         // "a.Config" ends with only part of the filter's extension, so ".Mouse.Config" is still
         // added, giving "a.Config.Mouse.Config".
         ui.TypeText(d, "nameedit", "a.Config");
         ui.PressEnter();
       },
       "a.Config.Mouse.Config", 0},
      {"the other filter's extension", Mode::Save,
       [](UiDriver& ui, WindowImplBase& d) {
         ui.ChooseComboItem(d, "filtercombo", 1);
         ui.TypeText(d, "nameedit", "macros");
         ui.PressEnter();
       },
       "macros.dat", 1},
      {"the .dat filter lists .dat files and is returned", Mode::Open,
       [](UiDriver& ui, WindowImplBase& d) {
         ui.ChooseComboItem(d, "filtercombo", 1);
         // With the .dat filter, the folder row still shows, but both config files drop out of the
         // listing.
         EXPECT_EQ(Rows(d), (std::vector<std::string>{"sub/", "b.dat"}));
         ui.Click(d, "b.dat");
         ui.Click(d, "okbtn");
       },
       "b.dat", 1},
      {"open takes an existing file only", Mode::Open,
       [](UiDriver& ui, WindowImplBase& d) {
         ui.TypeText(d, "nameedit", "missing.Mouse.Config");
         ui.Click(d, "okbtn");
         // A missing file in Open mode keeps the dialog open rather than returning, so the case
         // has to cancel it itself.
         EXPECT_TRUE(d.IsWindow());
         ui.Click(d, "cancelbtn");
       },
       std::nullopt, 0},
      {"a folder is entered by its row", Mode::Open,
       [](UiDriver& ui, WindowImplBase& d) {
         ui.Click(d, "sub");
         EXPECT_EQ(Rows(d), (std::vector<std::string>{"c.Mouse.Config"}));
         ui.Click(d, "c.Mouse.Config");
         ui.Click(d, "okbtn");
       },
       "sub/c.Mouse.Config", 0},
      {"cancel chooses nothing", Mode::Save,
       [](UiDriver& ui, WindowImplBase& d) {
         ui.TypeText(d, "nameedit", "cfg");
         ui.Click(d, "cancelbtn");
       },
       std::nullopt, 0},
  };
  const fs::path workingFolder = fs::current_path();
  for (const Case& c : cases) {
    // The dialogs object remembers the last folder it showed, as the hidden-entries test checks. A
    // new one per case makes every case start in $HOME, whatever folder the previous case entered.
    SkinFileDialogs fresh(boxes);  // opens in $HOME
    const auto result = Show(fresh, c.mode, [&](WindowImplBase& d) { c.act(ui, d); });
    ASSERT_EQ(result.has_value(), c.path.has_value()) << c.name;
    if (result) {
      // Expected paths are relative to the temporary home, e.g. "sub/c.Mouse.Config" becomes
      // home/sub/c.Mouse.Config.
      EXPECT_EQ(result->path, home / c.path->string()) << c.name;
      EXPECT_EQ(result->filterIndex, c.filterIndex) << c.name;
    }
    // Browsing into folders must not move the process's working directory.
    EXPECT_EQ(fs::current_path(), workingFolder) << c.name;
  }
  // No case names an existing file for saving, so no replace question may have been asked.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileDialogTest, ReplacingAFileIsAskedFirst) {
  // The scripted message box answers the first question with 0 and the second with 1. Per the
  // comment below, 0 is "no", so the first OK keeps the dialog open and the second replaces the
  // file.
  boxes.answers = {0, 1};
  const auto result = Show(FileDialogRequest::Mode::Save, [&](WindowImplBase& d) {
    ui.TypeText(d, "nameedit", "a.Mouse.Config");
    ui.Click(d, "okbtn");
    EXPECT_TRUE(d.IsWindow());  // "no" keeps the dialog open
    ui.Click(d, "okbtn");
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->path, home / "a.Mouse.Config");
  ASSERT_EQ(boxes.shown.size(), 2u);
  // The replace question must name the file it would overwrite.
  EXPECT_NE(boxes.shown[0].text.find("a.Mouse.Config"), std::string::npos);
}

TEST_F(FileDialogTest, AFileSavedUnderATypedNameIsListedWhenOpenedWithTheSameFilter) {
  const auto saved = Show(FileDialogRequest::Mode::Save, [&](WindowImplBase& d) {
    ui.TypeText(d, "nameedit", "profile2");
    ui.PressEnter();
  });
  ASSERT_TRUE(saved);
  // The save dialog only returns a path; the file is written here so that the following Open
  // listing can find it.
  std::ofstream(saved->path) << "x";
  Show(FileDialogRequest::Mode::Open, [&](WindowImplBase& d) {
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"sub/", "a.Mouse.Config", "profile2.Mouse.Config"}));
    ui.Click(d, "cancelbtn");
  });
}

TEST_F(FileDialogTest, HiddenEntriesAreNotListedAndTheLastFolderIsKept) {
  Show(FileDialogRequest::Mode::Open, [&](WindowImplBase& d) {
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"sub/", "a.Mouse.Config"}));
    ui.Click(d, "sub");
    ui.Click(d, "cancelbtn");
  });
  // Cancelling still records the folder that was entered, and the next dialog from the same object
  // opens there.
  EXPECT_EQ(dialogs.LastFolder(), home / "sub");
  Show(FileDialogRequest::Mode::Open, [&](WindowImplBase& d) {
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"c.Mouse.Config"}));
    // The up button goes back to the parent folder, restoring the home listing.
    ui.Click(d, "upbtn");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"sub/", "a.Mouse.Config"}));
    ui.Click(d, "cancelbtn");
  });
}

TEST_F(FileDialogTest, RowsAndFiltersTakeTheSkinsLookOfListRows) {
  Show(FileDialogRequest::Mode::Open, [&](WindowImplBase& d) {
    CPaintManagerUI& manager = d.GetPaintManager();
    // The skin's default attributes for ListLabelElement are applied to a standalone element,
    // giving the reference look that the dialog's list and combo rows are compared against.
    const ResolvedAttributeList* look = manager.DefaultAttributes("ListLabelElement");
    ASSERT_NE(look, nullptr);
    CListLabelElementUI skinRow;
    skinRow.ApplyAttributes(*look);
    auto* list = dynamic_cast<CListUI*>(manager.FindControl("folderlist"));
    auto* filters = dynamic_cast<CComboUI*>(manager.FindControl("filtercombo"));
    ASSERT_TRUE(list && filters && list->GetCount() > 0 && filters->ChildCount() > 0);
    // The first folder row and the first filter item are both expected to be list label elements
    // carrying the skin's text colour and left padding.
    for (CControlUI* row : {list->GetItemAt(0), filters->ChildAt(0)}) {
      auto* label = dynamic_cast<CListLabelElementUI*>(row);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->GetTextColor(), skinRow.GetTextColor()) << row->GetText();
      EXPECT_EQ(label->GetTextPadding().left, skinRow.GetTextPadding().left) << row->GetText();
    }
    ui.Click(d, "cancelbtn");
  });
}

TEST_F(FileDialogTest, WithoutItsSkinTheDialogIsCancelled) {
  TempDir empty;
  // With an empty resource folder the dialog's skin cannot be loaded, so Show must return no
  // result without ever running the scripted action.
  CPaintManagerUI::SetResourcePath(empty.path());
  EXPECT_FALSE(Show(FileDialogRequest::Mode::Open, [](WindowImplBase&) { ADD_FAILURE() << "shown"; }));
}

TEST(FilterPatternTest, PatternsMatchLikeTheDesktopDialogs) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"x.Mouse.Config", "*.Mouse.Config", true},
      {"x.mouse.config", "*.Mouse.Config", true},
      {"x.Config", "*.Mouse.Config", false},
      {"b.dat", "*.png;*.dat", true},
      {"anything", "*", true},
      {"a1.dat", "a?.dat", true},
  };
  // The cases show a case-insensitive match, ";" separating alternative patterns, "*" matching
  // anything and "?" matching exactly one character.
  for (const Case& c : cases) EXPECT_EQ(MatchesFilterPattern(c.name, c.pattern), c.matches) << c.name;
}

}  // namespace
}  // namespace mousecfg
