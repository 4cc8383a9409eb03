// The main window's own controls as the user clicks them: the page buttons, minimise, the device
// button and menu items, the device page loads and the skin toggle.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "platform/dui/ui_driver.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

class MainWindowRoutingTest : public MainWindowTest {
 protected:
  fs::path SavedConfig() const { return DeviceFolder() / "Config/MouseConfig.json"; }
  fs::path Description() const { return StartupDescriptionPath(ProgramFolder(Program())); }
  // This gives false when the control is missing or is not an option.
  bool SkinOptionSelected() {
    auto* option = dynamic_cast<COptionUI*>(Control("ChangeSkin"));
    return option && option->IsSelected();
  }
  UiDriver ui{loop};
};

// Leaving the mouse page saves it. A second click while already on the macro page writes nothing,
// and coming back and leaving again saves once more.
TEST_F(MainWindowRoutingTest, LeavingTheMousePageSavesItOnce) {
  StartWith(true, false);
  // The file is removed, so its existence afterwards proves a new save.
  fs::remove(SavedConfig());
  ASSERT_TRUE(ui.Click(*window, "btn_Mac"));
  EXPECT_TRUE(fs::exists(SavedConfig()));
  fs::remove(SavedConfig());
  ASSERT_TRUE(ui.Click(*window, "btn_Mac"));
  EXPECT_FALSE(fs::exists(SavedConfig()));
  ASSERT_TRUE(ui.Click(*window, "btn_Null"));
  ASSERT_TRUE(ui.Click(*window, "btn_Mac"));
  EXPECT_TRUE(fs::exists(SavedConfig()));
}

TEST_F(MainWindowRoutingTest, WhileOnlyKeysAreWrittenMinimiseIsIgnored) {
  StartWith(true, false);
  // While only keys are being written, a click on the minimise button leaves the window as it is.
  Page().keysOnlyWrite = true;
  ASSERT_TRUE(ui.Click(*window, "btn_min"));
  EXPECT_FALSE(window->IsMinimized());
  Page().keysOnlyWrite = false;
  ASSERT_TRUE(ui.Click(*window, "btn_min"));
  EXPECT_TRUE(window->IsMinimized());
}

TEST_F(MainWindowRoutingTest, WithTheMacroPageShownTheMoreMenuStillReachesTheMousePage) {
  StartWith(true, false);
  ASSERT_TRUE(ui.Click(*window, "btn_Mac"));
  // The item's name is posted as the payload, as a menu pick does. The file dialog it opens, whose
  // first filter is not the macro filter, shows that the mouse page handled Export.
  loop.Post(window->GetHWND(), WM_TrayMenuCommand, 0, 0, std::string("Export"));
  loop.PumpPending();
  ASSERT_EQ(dialogs.requests.size(), 1u);  // the export asked where to save
  EXPECT_NE(dialogs.requests[0].filters.at(0).pattern, "*.Macro.Config");
  // The macro tree's items go to the macro page.
  loop.Post(window->GetHWND(), WM_TrayMenuCommand, 0, 0, std::string("group_import"));
  loop.PumpPending();
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[1].filters.at(0).pattern, "*.Macro.Config");
}

TEST_F(MainWindowRoutingTest, TheSameDevicePageAgainOnlyShowsTheKeyTextsAgain) {
  StartWith(true, false);
  CControlUI* key = Control("btn_MouseKey_Click3");
  ASSERT_NE(key, nullptr);
  const std::string text = key->GetText();
  // A stale text makes it visible whether the click drew the key texts again.
  key->SetText("stale");
  ResetReportsSet();
  ASSERT_TRUE(ui.Click(*window, "btn_display"));
  EXPECT_EQ(key->GetText(), text);
  EXPECT_EQ(ReportsSet(), 0u);  // no status read, no write
  // The page button stays at the mouse page.
  EXPECT_EQ(window->lastPageButton, "btn_Null");
}

TEST_F(MainWindowRoutingTest, TheSkinToggleSwitchesBetweenTheTwoSkinsAndKeepsTheChoice) {
  StartWith(true, false);
  CControlUI* key = Control("btn_MouseKey_Click3");
  const std::string text = key->GetText();
  const std::string battery = Control("battery_Text")->GetText();
  ASSERT_TRUE(Control("in_charge")->IsVisible());  // the cable charges the mouse
  struct Step {
    const char* folder;
    bool selected;
  };
  // Two clicks form a round trip: white first, then back to black. The start-up description stores
  // the bare folder, and the resource root stores it with a "./" prefix.
  for (const Step& step : {Step{"res/res_white", true}, Step{"res/res_black", false}}) {
    SCOPED_TRACE(step.folder);
    ResetReportsSet();
    ASSERT_TRUE(ui.Click(*window, "ChangeSkin"));
    EXPECT_EQ(root.Text(), std::string("./") + step.folder);
    EXPECT_EQ(ReadSkinFolder(Description()), step.folder);
    EXPECT_EQ(SkinOptionSelected(), step.selected);
    EXPECT_EQ(Control("connect_state")->GetBkImage(),
              std::string("./") + step.folder + "/Home/UsbConnect.png");
    EXPECT_EQ(key->GetText(), text);  // the page drawn again over the skin's texts
    EXPECT_EQ(Control("battery_Text")->GetText(), battery);
    EXPECT_TRUE(Control("in_charge")->IsVisible());
    // The skin change causes no status read and no write.
    EXPECT_EQ(ReportsSet(), 0u);
    EXPECT_FALSE(Page().skinChanging);
  }
}

TEST_F(MainWindowRoutingTest, TheSkinToggleKeepsTheKeyChoosersTabAndItemWithoutAWarning) {
  StartWith(true, false);
  ASSERT_TRUE(ui.Click(*window, "btn_MouseKey_Click3"));
  ASSERT_TRUE(ui.Click(*window, "opt_MouseKey_Media"));
  // A key chooser is opened on the media tab with Mute picked, so the test can check that both are
  // still chosen after the skin changes.
  ASSERT_TRUE(ui.Click(*window, "ItemValue36_Mute"));
  ASSERT_TRUE(ui.Click(*window, "ChangeSkin"));
  EXPECT_TRUE(dynamic_cast<COptionUI*>(Control("opt_MouseKey_Media"))->IsSelected());
  EXPECT_FALSE(dynamic_cast<COptionUI*>(Control("opt_MouseKey_Mouse"))->IsSelected());
  const auto* media = dynamic_cast<CListUI*>(Control("list_MouseKey_Media"));
  ASSERT_GE(media->GetCurSel(), 0);
  EXPECT_EQ(media->GetItemAt(media->GetCurSel())->GetName(), "ItemValue36_Mute");
  // No modal window was shown, so the skin change gave no warning.
  EXPECT_TRUE(ui.ModalsShown().empty());
}

TEST_F(MainWindowRoutingTest, ASkinFolderThatCannotBeUsedIsRefusedChangingNothing) {
  struct Case {
    const char* what;
    const char* folder;
  };
  // The cases are an empty name, a folder that does not exist, an empty folder and a path outside
  // the program folder.
  for (const Case& c : {Case{"no name", ""}, Case{"missing", "res/res_gone"}, Case{"empty", "res/res_empty"},
                        Case{"outside", "../res_white"}}) {
    SCOPED_TRACE(c.what);
    // Each case builds its own bench, so it starts from a fresh program folder and a fresh main
    // window.
    MainWindowBench bench;
    // This folder exists but holds nothing, for the "empty" case.
    fs::create_directories(bench.Program() / "res/res_empty");
    const fs::path description = StartupDescriptionPath(ProgramFolder(bench.Program()));
    // Each case names its folder under PreResPath2 in the start-up description before the start.
    ASSERT_TRUE(IniWriteString(description, "Config", "PreResPath2", c.folder));
    bench.StartWith(true, false);
    const auto before = ReadWholeFile(description);
    const std::string icon(bench.Control("connect_state")->GetBkImage());
    UiDriver driver{bench.loop};
    ASSERT_TRUE(driver.Click(*bench.window, "ChangeSkin"));
    // The description is unchanged byte for byte, the root stays on the black skin, and the icon
    // is not redrawn.
    EXPECT_EQ(ReadWholeFile(description), before);
    EXPECT_EQ(bench.root.Text(), "./res/res_black");
    EXPECT_EQ(bench.Control("connect_state")->GetBkImage(), icon);
    auto* option = dynamic_cast<COptionUI*>(bench.Control("ChangeSkin"));
    EXPECT_FALSE(option->IsSelected());
    EXPECT_FALSE(bench.Page().skinChanging);
  }
}

}  // namespace
}  // namespace mousecfg
