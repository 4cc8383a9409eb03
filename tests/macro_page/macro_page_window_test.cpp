// The main window and the macro page: the write that leaves an edited bound macro, the page
// button, new bindings, the skin toggle, the keyboard layout, and opening and closing groups.
#include "macro_page/macro_page_bench.h"

namespace mousecfg {
namespace {

// On Bound, a click into the repeat count edit marks the macro as edited. A click on the delete
// button neither writes nor clears the mark.
TEST_F(MacroPageTest, AClickAwayFromAnEditedMacroWritesTheMacrosButNotOneOnItsButtons) {
  Start();
  SelectMacro(0, 1);
  ASSERT_TRUE(ui.Click(Window(), kRepeatCountEditName));
  EXPECT_TRUE(Page().boundMacroEdited);
  ASSERT_TRUE(ui.Click(Window(), "btn_Macro_Delete"));
  EXPECT_TRUE(Page().boundMacroEdited);
  EXPECT_FALSE(Window().applyWithMacro);

  // The empty space right of the binding panel's labels belongs to no list and no button.
  const RECT panel = Control("VLayout_BindKeys_Info")->GetParent()->GetPos();
  // The report count is reset first, so the later check counts only what the click away sent.
  app.ResetReportsSet();
  ClickAt({panel.right - 4, panel.bottom - 4});
  // The click on empty space sets applyWithMacro and clears the mark, and settling sends at least
  // one report to the mouse.
  EXPECT_TRUE(Window().applyWithMacro);
  EXPECT_FALSE(Page().boundMacroEdited);
  EXPECT_TRUE(app.Settle());
  EXPECT_GT(app.ReportsSet(), 0u);
}

// Going to the mouse page and back through the page button clears a pending edit mark.
TEST_F(MacroPageTest, ThePageButtonAfterTheMousePageClearsTheFlag) {
  Start();
  Page().boundMacroEdited = true;
  ASSERT_TRUE(ui.Click(Window(), "btn_Null"));
  ASSERT_TRUE(ui.Click(Window(), "btn_Mac"));
  EXPECT_FALSE(Page().boundMacroEdited);
}

// Bindings are changed in the store directly, as the mouse page would. The posted message with
// wParam 1 makes the page show the binding label and the count of 1.
TEST_F(MacroPageTest, NewBindingsAreShownWhenTheMousePageSavedThem) {
  Start();
  SelectMacro(1, 0);
  EXPECT_FALSE(Visible("label_bindkeys"));
  Store().Groups()[1].macros[0].bindings[u"Other mouse"] = {{"MouseProfile3", "Forward"}};
  Window().PostMessage(WM_MacroBindingsChanged, 1, 0);
  app.loop.PumpPending();
  EXPECT_TRUE(Visible("label_bindkeys"));
  EXPECT_EQ(Text("label_bindkeys_num"), "1");
}

// The group is renamed in the store only. The skin toggle rebuilds the tree from the store, so the
// new name appears, and the choice resets to the first row, a group with no macro.
TEST_F(MacroPageTest, TheSkinToggleFillsTheTreeAgainAndChoosesTheFirstRow) {
  Start();
  SelectMacro(1, 0);
  Store().Groups()[1].name = u"Renamed elsewhere";
  ASSERT_TRUE(ui.Click(Window(), "ChangeSkin"));
  EXPECT_EQ(RowTexts()[RowOf(1)], "Renamed elsewhere");
  EXPECT_EQ(Tree().GetCurSel(), 0);
  EXPECT_EQ(Page().SelectedGroup(), 0);
  EXPECT_EQ(Page().SelectedMacro(), -1);
  EXPECT_EQ(Page().skinFolder, "./res/res_white");
}

// The step rows are removed by hand. An input language change shows the chosen macro again,
// bringing back its four rows.
TEST_F(MacroPageTest, AKeyboardLayoutChangeShowsTheMacroAgain) {
  Start();
  SelectMacro(0, 0);
  Steps().RemoveAll();
  Window().PostMessage(WM_INPUTLANGCHANGE, 0, 0);
  app.loop.PumpPending();
  EXPECT_EQ(Steps().GetCount(), 4);
}

// A double-click on a group's text toggles it open and shut, and so does a click on its folder
// button.
TEST_F(MacroPageTest, ADoubleClickOrAFolderClickOpensAndClosesAGroup) {
  Start();
  CTreeNodeUI* games = Row(RowOf(0));
  const POINT text = Centre(games->GetItemButton()->GetPos());
  const auto doubleClick = [&] {
    ClickAt(text);
    MouseAt(WM_LBUTTONDBLCLK, text);
    MouseAt(WM_LBUTTONUP, text);
  };
  doubleClick();
  EXPECT_TRUE(games->IsExpanded());
  EXPECT_TRUE(Row(RowOf(0, 0))->IsVisible());
  doubleClick();
  EXPECT_FALSE(games->IsExpanded());

  ASSERT_TRUE(games->GetFolderButton()->IsVisible());
  ClickAt(Centre(games->GetFolderButton()->GetPos()));
  EXPECT_TRUE(games->IsExpanded());
  ClickAt(Centre(games->GetFolderButton()->GetPos()));
  EXPECT_FALSE(games->IsExpanded());
}

}  // namespace
}  // namespace mousecfg
