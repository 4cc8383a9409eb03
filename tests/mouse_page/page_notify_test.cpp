// How the mouse page takes notifications: the chooser's own controls, the option change the page
// caused itself, typed values, and the option groups it selects and reads.
#include <gtest/gtest.h>

#include "mouse_page/page_bench.h"
#include "mouse_page/page_controls.h"
#include "pages/mouse/option_groups.h"
#include "platform/dui/option.h"

namespace mousecfg {
namespace {

class PageNotifyTest : public PageTest {
 protected:
  PageNotifyTest() { Start(); }

  // Writes the chooser's layout, naming the given control, and loads the page's layouts again.
  void DescribeChooserControl(const std::string& name) {
    const Json layout = PageLayoutJson("ver_mousekeysel", {{{"type", "button"}, {"ctrlname", name}}});
    ASSERT_TRUE(AtomicWriteFile(SkinFolder() / "MouseVanta/MouseKeySel.json", layout.dump(4)));
    page.LoadLayout(page.skinRoot + "/MouseVanta/MouseA");
  }
  int SelectChangesOf(const std::string& name) const {
    return static_cast<int>(
        std::count(window.notifications.begin(), window.notifications.end(), "selectchanged:" + name));
  }
};

TEST_F(PageNotifyTest, TheBenchSkinHoldsEveryControlAndGroupOfThePage) {
  ASSERT_FALSE(PageControlNames().empty());
  EXPECT_EQ(MissingPageControls(window.GetPaintManager()), std::vector<std::string>());
}

TEST_F(PageNotifyTest, TheChoosersControlsAndRecordedKeysGoToTheChooserOnly) {
  DescribeChooserControl("btn_MouseKey_Apply");
  EXPECT_EQ(page.keySelControls, std::vector<std::string>{"btn_MouseKey_Apply"});
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_Click4"));  // shows the chooser's panel
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_Apply"));
  EXPECT_FALSE(Control("ver_mousekeysel")->IsOwnVisible()) << "the page closes the chooser";
  EXPECT_TRUE(Control("ver_mousehid")->IsOwnVisible());
  TNotifyUI recorded;
  recorded.sType = "WM_RecordKey";
  recorded.wParam = 0x1E;
  page.Notify(recorded);
  EXPECT_EQ(Control("SetRecordKey")->GetText(), "A");
  EXPECT_EQ(page.currentKey, 4) << "not taken for a key click";
}

TEST_F(PageNotifyTest, OnlyTheFirstOptionChangeAfterTheFlagIsIgnored) {
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_Click2"));
  ASSERT_TRUE(Control("ver_mousekeysel")->IsOwnVisible());
  window.GetPaintManager().SetFocus(nullptr);  // a focus lost with the key page would take the flag
  page.ignoreNextOptionChange = true;
  SelectOptionInGroup(window.GetPaintManager(), "navigation_bar2", 1);  // ignored: the panel stays
  EXPECT_FALSE(page.ignoreNextOptionChange);
  EXPECT_TRUE(Control("ver_mousekeysel")->IsOwnVisible());
  SelectOptionInGroup(window.GetPaintManager(), "navigation_bar2", 2);  // taken: leaving the keys closes it
  EXPECT_FALSE(Control("ver_mousekeysel")->IsOwnVisible());
  EXPECT_TRUE(Control("ver_mousehid")->IsOwnVisible());
}

TEST_F(PageNotifyTest, ATypedValueIsLeftAloneWhileTheFlagIsSetAndTheFlagGoes) {
  struct Case {
    const char* type;
    bool flag;
    const char* focus;  // where the focus is afterwards
  };
  for (const Case& c :
       {Case{"return", true, "btn_Mouse_Apply"}, Case{"killfocus", true, "btn_Mouse_Apply"},
        Case{"return", false, "btn_Macro_Temp"}, Case{"killfocus", false, "btn_Mouse_Apply"}}) {
    SCOPED_TRACE(std::string(c.type) + (c.flag ? " with the flag" : ""));
    window.GetPaintManager().SetFocus(Control("btn_Mouse_Apply"));
    const MouseConfigRecord before = Record();
    page.ignoreNextOptionChange = c.flag;
    window.messages.clear();
    window.GetPaintManager().SendNotify(Control("MouseAdv_Edit3"), c.type);
    EXPECT_FALSE(page.ignoreNextOptionChange);
    EXPECT_EQ(window.GetPaintManager().GetFocus(), Control(c.focus));
    EXPECT_TRUE(Record() == before);
    EXPECT_EQ(window.messages, std::vector<BenchMessage>());
  }
}

TEST_F(PageNotifyTest, SelectingAMemberGivesExactlyOneSelectionNotice) {
  CPaintManagerUI& manager = window.GetPaintManager();
  ASSERT_TRUE(ControlAs<COptionUI>("nav_MouseKey")->IsSelected());
  EXPECT_TRUE(SelectOptionInGroup(manager, "navigation_bar2", 0));  // already selected
  EXPECT_EQ(SelectChangesOf("nav_MouseKey"), 1);
  EXPECT_TRUE(SelectOptionInGroup(manager, "navigation_bar2", 2));
  EXPECT_EQ(SelectChangesOf("nav_MouseLight"), 1);
  EXPECT_EQ(SelectChangesOf("nav_MouseKey"), 1) << "the member left gives none";
  EXPECT_TRUE(SelectOptionInGroup(manager, "navigation_bar2", 3));  // no such member
  EXPECT_TRUE(SelectOptionInGroup(manager, "NoSuchGroup", 0));
  EXPECT_EQ(GetSelectedOptionIndex(manager, "navigation_bar2"), 2);
}

TEST_F(PageNotifyTest, AMemberThePageSelectsItselfIsIgnoredButAMissingOneLeavesNoFlag) {
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_Click2"));
  window.GetPaintManager().SetFocus(nullptr);        // a focus lost with the key page would take the flag
  page.SelectOptionUnnoticed("navigation_bar2", 5);  // no such member: nothing to ignore
  EXPECT_FALSE(page.ignoreNextOptionChange);
  page.SelectOptionUnnoticed("navigation_bar2", 1);  // its notice is the page's own
  EXPECT_FALSE(page.ignoreNextOptionChange);
  EXPECT_EQ(SelectChangesOf("nav_MouseAdv"), 1);
  EXPECT_TRUE(Control("ver_mousekeysel")->IsOwnVisible());
  ASSERT_TRUE(ui.Click(window, "nav_MouseKey"));  // the user's next change is taken
  EXPECT_FALSE(Control("ver_mousekeysel")->IsOwnVisible());
}

TEST_F(PageNotifyTest, TheSelectedIndexOfAGroup) {
  CPaintManagerUI& manager = window.GetPaintManager();
  EXPECT_EQ(GetSelectedOptionIndex(manager, "NoSuchGroup"), -1);
  ControlAs<COptionUI>("chk_MouseAdv_SelDPI1")->Selected(false, false);  // the current level's
  EXPECT_EQ(GetSelectedOptionIndex(manager, "MouseDPIOption"), -1) << "none selected";
  EXPECT_EQ(GetSelectedOptionIndex(manager, "navigation_bar2"), 0);
  ControlAs<COptionUI>("chk_MouseAdv_SelDPI6")->Selected(true, false);
  EXPECT_EQ(GetSelectedOptionIndex(manager, "MouseDPIOption"), 6);
}

}  // namespace
}  // namespace mousecfg
