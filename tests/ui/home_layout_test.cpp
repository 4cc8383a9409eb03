// The home page layout as the main window loads it: from the program folder whatever the current
// directory, names kept over every load, and the system message box for a file it cannot use.
#include "ui/layout/home_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "device/temp_program_folder.h"
#include "page_layout_fixture.h"
#include "platform/dialogs/fake_dialogs.h"
#include "ui/layout/layout_document.h"

namespace mousecfg {
namespace {

using testing::Layout;
using testing::Names;
using testing::PageLayoutTest;
using testing::PosOf;

// PageLayoutTest supplies the paint manager and the Find, Rebuild, PosOf and IsUntouched helpers
// used below.
class HomeLayoutTest : public PageLayoutTest {
 protected:
  void WriteHome(std::string_view skinFolder, const Json& layout) {
    // The layout goes to res/<skin>/Home/Home.json inside the temporary program folder.
    folder.Write("res/" + std::string(skinFolder) + "/Home/Home.json", layout.dump());
  }

  TempProgramFolder folder;
  FakeMessageBoxes boxes;
  // Declared after folder and boxes, so both exist by the time home is constructed with them.
  HomeLayout home{folder.Folder(), boxes};
};

TEST_F(HomeLayoutTest, EveryLoadAddsItsNamesAfterTheEarlierOnes) {
  WriteHome("res_black", Layout({{{"type", "button"}, {"ctrlname", "btn"}, {"pos", {1, 1, 1, 1}}}}));
  WriteHome("res_white", Layout({{{"type", "label"}, {"ctrlname", "lbl"}, {"pos", {2, 2, 2, 2}}}}));
  // The first load uses the black skin, and the white layout written above is not read yet.
  EXPECT_EQ(home.LoadAndApply(manager), (Names{"btn"}));
  // A root given as "./res/<skin>" is resolved against the program folder, not the current
  // directory.
  home.SetResourceRoot("./res/res_white");
  // Names build up: the second load returns "btn" from the first load and then "lbl".
  EXPECT_EQ(home.LoadAndApply(manager), (Names{"btn", "lbl"}));
  // pos {2, 2, 2, 2} gives RECT{2, 2, 4, 4}: the last two numbers are added to left and top as
  // width and height.
  EXPECT_EQ(PosOf(Find("lbl")), (RECT{2, 2, 4, 4}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HomeLayoutTest, AHomeLayoutThatCannotBeUsedShowsTheSystemBoxAndChangesNothing) {
  // A usable layout in the current directory must not be taken for the program's own.
  TempDir elsewhere;
  std::filesystem::create_directories(elsewhere / "res/res_black/Home");
  std::ofstream(elsewhere / "res/res_black/Home/Home.json")
      << Layout({{{"type", "button"}, {"ctrlname", "btn"}, {"pos", {1, 1, 1, 1}}}}).dump();
  // The member initialiser captures the old directory before the constructor body changes it, and
  // the destructor restores it even when an assertion fails.
  struct WorkingIn {
    explicit WorkingIn(const fs::path& dir) { fs::current_path(dir); }
    ~WorkingIn() { fs::current_path(previous); }
    fs::path previous = fs::current_path();
  } workingElsewhere(elsewhere.path());
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool usable;
  };
  // "missing" must stay first: later cases write Home.json, and nothing removes it between cases.
  const Case cases[] = {
      {"missing", std::nullopt, false},
      {"no JSON", "{\"Containerinfo\": ", false},
      {"present", Layout({{{"type", "label"}, {"ctrlname", "lbl"}, {"pos", {1, 1, 1, 1}}}}).dump(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuild resets the manager so each case starts from the untouched skin.
    Rebuild();
    boxes.shown.clear();
    if (c.file) folder.Write("res/res_black/Home/Home.json", *c.file);
    // A new HomeLayout for each case, so names from an earlier case cannot carry over.
    HomeLayout fresh(folder.Folder(), boxes);
    const Names names = fresh.LoadAndApply(manager);
    // "btn" is only in the layout from the current directory, so if it stays untouched that file
    // was never used.
    EXPECT_TRUE(IsUntouched("btn"));
    if (c.usable) {
      EXPECT_EQ(names, Names{"lbl"});
      EXPECT_TRUE(boxes.shown.empty());
      continue;
    }
    EXPECT_TRUE(names.empty());
    // A failed load leaves the container's skin background as it was.
    EXPECT_EQ(Find("page_container")->GetBkImage(), "skin_bk.png");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, FakeMessageBoxes::Shown::Kind::System);
    // The box shows this fixed text with an empty title.
    EXPECT_EQ(boxes.shown[0].text, "无法打开json文件");
    EXPECT_EQ(boxes.shown[0].title, "");
  }
}

TEST(ShippedHomeLayout, BothSkinsNameThePageContainerAndDescribeNoControls) {
  // The program folder is the parent of the source res folder, so "./res/..." resolves into the
  // shipped skins.
  const ProgramFolder folder(fs::path(MOUSECFG_SOURCE_RES).parent_path());
  for (const char* root : {"./res/res_black", "./res/res_white"}) {
    SCOPED_TRACE(root);
    const auto document = ReadLayoutDocument(folder, std::string(root) + "/Home/Home.json");
    ASSERT_TRUE(document);
    CPaintManagerUI manager;
    // The page layout skin gives the manager the controls that ApplyTo works on.
    manager.AttachDialog(CDialogBuilder().CreateFromString(kPageLayoutSkin, nullptr, &manager));
    CContainerInfo info;
    info.Load(*document);
    EXPECT_TRUE(info.ApplyTo(manager));
    EXPECT_TRUE(info.GetControlNames().empty());
  }
}

}  // namespace
}  // namespace mousecfg
