// The macro tree's commands: new groups and macros, renaming, deleting, reset, and the context
// menus; groups and macros are found by place, whatever their names.
#include "macro_page/macro_page_bench.h"

namespace mousecfg {
namespace {

TEST_F(MacroPageTest, ANewGroupIsNumberedAndGoesBelowTheChosenGroupAndItsMacros) {
  // "New group" and "New group0" already exist, so the next free name is "New group1". The chosen
  // group 0 holds one macro, M.
  WriteDocument(BenchDocument({{u"New group", {{u"M", 0, 1, {4}}}}, {u"New group0", {}}, {u"Last", {}}}));
  Start();
  SelectGroup(0);
  // The new group goes after group 0 and its macro row, and comes with its own "New macro".
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_AddMacGroup"));
  EXPECT_EQ(RowTexts(),
            (std::vector<std::string>{"New group", "M", "New group1", "New macro", "New group0", "Last"}));
  EXPECT_EQ(SavedGroupNames(),
            (std::vector<std::u16string>{u"New group", u"New group1", u"New group0", u"Last"}));
  // The group's first macro is the one shown.
  EXPECT_EQ(Page().SelectedGroup(), 1);
  EXPECT_EQ(Page().SelectedMacro(), 0);
  // Row 3 is the new group's macro: rows 0 and 1 are group 0 and M, and row 2 is the new group.
  EXPECT_EQ(Tree().GetCurSel(), 3);
}

TEST_F(MacroPageTest, ANewMacroGoesLastInAChosenGroupOrBelowAChosenMacro) {
  Start();
  SelectGroup(0);
  // With a group chosen, the new macro goes last in it, and its repeat count starts at 1 in the
  // edit and the document.
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_AddNewMac"));
  EXPECT_EQ(SavedMacroNames(0), (std::vector<std::u16string>{u"Jump", u"Bound", u"Fire", u"New macro"}));
  EXPECT_EQ(Page().SelectedMacro(), 3);
  EXPECT_TRUE(Selected("opt_Macro_CycleTimes"));
  EXPECT_EQ(Text(kRepeatCountEditName), "1");
  EXPECT_EQ(Document()["MacroGrpInfo"][0]["MacroInfo"][3]["macData"]["macRpt"], 1);

  SelectMacro(0, 0);
  // With macro 0 chosen, the new macro lands right below it. "New macro" is taken, so it is
  // numbered 0, and it has no steps.
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_AddNewMac"));
  EXPECT_EQ(SavedMacroNames(0),
            (std::vector<std::u16string>{u"Jump", u"New macro0", u"Bound", u"Fire", u"New macro"}));
  EXPECT_EQ(RowTexts()[RowOf(0, 1)], "New macro0");
  EXPECT_EQ(Tree().GetCurSel(), RowOf(0, 1));
  EXPECT_EQ(Page().SelectedMacro(), 1);
  EXPECT_EQ(Steps().GetCount(), 0);
}

TEST_F(MacroPageTest, ANewMacroInAnEmptyTreeMakesItsGroupFirst) {
  // In an empty document a new macro first needs a group to hold it.
  WriteDocument(BenchDocument({}));
  Start();
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_AddNewMac"));
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"New group", "New macro"}));
  EXPECT_EQ(SavedMacroNames(0), std::vector<std::u16string>{u"New macro"});
}

TEST_F(MacroPageTest, ANewItemWithNoRowChosenTakesItsPlaceInTheStore) {
  Start();
  SelectMacro(0, 0);
  // With no tree row chosen, the new macro still lands at index 1, right after macro 0, the page's
  // current macro.
  Tree().SelectItem(-1);
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_AddNewMac"));
  EXPECT_EQ(SavedMacroNames(0), (std::vector<std::u16string>{u"Jump", u"New macro", u"Bound", u"Fire"}));
  EXPECT_EQ(RowTexts()[RowOf(0, 1)], "New macro");
}

TEST_F(MacroPageTest, AFailingRandomSourceAddsNothing) {
  Start();
  SelectGroup(0);
  // Both add commands are tried while the random source fails. Neither adds a row (still 6) nor
  // changes the document.
  random.fail = true;
  const Json before = Document();
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_AddMacGroup"));
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_AddNewMac"));
  EXPECT_EQ(Tree().GetCount(), 6);
  EXPECT_EQ(Document(), before);
}

TEST_F(MacroPageTest, RenamingKeepsANameForBlanksAndNumbersATakenGroupName) {
  Start();
  // Blanks keep the old name.
  ASSERT_TRUE(RunRowMenu(RowOf(0, 0), "marco_rename"));
  ASSERT_TRUE(Control(kRenameEditName)->IsVisible());
  EXPECT_EQ(Text(kRenameEditName), "Jump");
  ui.Type("   ");
  ui.PressEnter();
  EXPECT_FALSE(Control(kRenameEditName)->IsVisible());
  EXPECT_EQ(RowTexts()[RowOf(0, 0)], "Jump");
  EXPECT_EQ(SavedMacroNames(0)[0], u"Jump");

  // Another group's name is numbered.
  ASSERT_TRUE(RunRowMenu(RowOf(1), "group_rename"));
  ui.Type("Games");
  ui.PressEnter();
  EXPECT_EQ(RowTexts()[RowOf(1)], "Games0");
  EXPECT_EQ(SavedGroupNames(), (std::vector<std::u16string>{u"Games", u"Games0"}));
}

TEST_F(MacroPageTest, MacrosOfOneNameOrNoNameAreEditedApart) {
  // Two macros are named "Same" and one has an empty name, so each edit must reach its macro by
  // position.
  WriteDocument(BenchDocument({{u"G", {{u"Same", 0, 1, {4}}, {u"Same", 0, 1, {5}}, {u"", 0, 1, {6}}}}}));
  Start();
  SelectMacro(0, 1);
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_CycleUntilClick"));
  SelectMacro(0, 2);
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_CycleUntilRelease"));
  const Json document = Document();
  const Json& macros = document["MacroGrpInfo"][0]["MacroInfo"];
  // The untouched macro keeps 0; the until-click and until-release clicks give 2 and 1 to macros 1
  // and 2.
  EXPECT_EQ(macros[0]["macData"]["rptType"], 0);
  EXPECT_EQ(macros[1]["macData"]["rptType"], 2);
  EXPECT_EQ(macros[2]["macData"]["rptType"], 1);
  SelectMacro(0, 1);
  // Macro 1 shows its own B steps, not those of the first "Same".
  EXPECT_EQ(StepTexts("key"), (std::vector<std::string>{"B", "B"}));
}

TEST_F(MacroPageTest, DeletingAMacroChoosesTheRowAboveOrTheMacroThatMovedUp) {
  Start();
  // Deleting the last macro, index 2, selects the row above it, macro 1.
  ASSERT_TRUE(RunRowMenu(RowOf(0, 2), "marco_delete"));
  EXPECT_EQ(SavedMacroNames(0), (std::vector<std::u16string>{u"Jump", u"Bound"}));
  EXPECT_EQ(Tree().GetCurSel(), RowOf(0, 1));
  EXPECT_EQ(Page().SelectedMacro(), 1);

  // Deleting macro 0 asks nothing and selects the macro that moved up into index 0, Bound.
  ASSERT_TRUE(RunRowMenu(RowOf(0, 0), "marco_delete"));
  EXPECT_EQ(SavedMacroNames(0), std::vector<std::u16string>{u"Bound"});
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Page().SelectedMacro(), 0);
  EXPECT_EQ(StepTexts("key"), (std::vector<std::string>{"C", "C"}));
}

TEST_F(MacroPageTest, DeletingABoundMacroOrGroupAsksAndACancelChangesNothing) {
  Start();
  const Json before = Document();
  // Macro 1 and group 0 have bound keys, so both deletes ask. With no answer queued, each box is
  // cancelled.
  ASSERT_TRUE(RunRowMenu(RowOf(0, 1), "marco_delete"));
  ASSERT_TRUE(RunRowMenu(RowOf(0), "GroupDelete"));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Page().texts.delMacro, Page().texts.delMacro}));
  EXPECT_EQ(Document(), before);
  EXPECT_EQ(Tree().GetCount(), 6);
  EXPECT_FALSE(Page().boundMacroEdited);

  // Queuing answer 1 confirms the next box, so the delete goes ahead and marks a bound macro as
  // edited.
  boxes.answers.push_back(1);
  ASSERT_TRUE(RunRowMenu(RowOf(0, 1), "marco_delete"));
  EXPECT_TRUE(Page().boundMacroEdited);
}

TEST_F(MacroPageTest, DeletingAGroupWithoutBindingsAsksNothingAndActsOnTheClickedGroup) {
  Start();
  // Macro 0 of group 0 is chosen, yet the menu below acts on group 1.
  SelectMacro(0, 0);
  // A right click on a group not chosen chooses it; the delete removes that group.
  ASSERT_TRUE(RunRowMenu(RowOf(1), "GroupDelete"));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(SavedGroupNames(), std::vector<std::u16string>{u"Games"});
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Games", "Jump", "Bound", "Fire"}));
  // The selection ends on group 0's last macro.
  EXPECT_EQ(Tree().GetCurSel(), RowOf(0, 2));
}

TEST_F(MacroPageTest, ResetAsksForAWriteAndChoosesTheLastGroup) {
  Start();
  SelectMacro(0, 0);
  // Reset replaces the document with the factory file and selects the last group.
  ASSERT_TRUE(RunRowMenu(RowOf(0), "group_reset"));
  EXPECT_TRUE(Page().boundMacroEdited);
  const auto& groups = Store().Groups();
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(Page().SelectedGroup(), static_cast<int>(groups.size()) - 1);
  EXPECT_EQ(Tree().GetCurSel(), RowOf(static_cast<int>(groups.size()) - 1));
  EXPECT_EQ(Document(), Json::parse(*ReadWholeFile(Program() / kMacroFactoryPath)));
}

TEST_F(MacroPageTest, AFailedResetOrExportIsSaidAndChangesNothing) {
  Start();
  // The backup cannot be written: a folder stands in its place.
  fs::create_directories(ProgramFolder(Program()).Resolve(kMacroBackupPath));
  // The reset fails on the backup, leaving the tree at 6 rows and nothing marked as edited.
  ASSERT_TRUE(RunRowMenu(RowOf(1), "group_reset"));
  EXPECT_FALSE(Page().boundMacroEdited);
  EXPECT_EQ(Tree().GetCount(), 6);
  // The export folder does not exist, so that write fails too. Each failure shows a modeless
  // write-error box.
  dialogs.answers.push_back(FileDialogResult{Program() / "no_such_folder/out.Macro.Config", 0});
  ASSERT_TRUE(RunRowMenu(RowOf(1), "group_export"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  for (const auto& shown : boxes.shown) {
    EXPECT_EQ(shown.kind, FakeMessageBoxes::Shown::Kind::Modeless);
    EXPECT_EQ(shown.text, Page().texts.writeError);
  }
}

TEST_F(MacroPageTest, AnEmptyTreeOffersOnlyImportAndReset) {
  WriteDocument(BenchDocument({}));
  Start();
  // A right click on the empty tree's centre hits no row and offers only import and reset.
  const POINT pt = Centre(Tree().GetPos());
  MouseAt(WM_RBUTTONDOWN, pt);
  MouseAt(WM_RBUTTONUP, pt);
  EXPECT_EQ(MenuItems(), (std::vector<std::string>{"group_import", "group_reset"}));
}

TEST_F(MacroPageTest, ImportsBothFileKindsAndChoosesTheNewGroup) {
  Start();
  const fs::path config = Program() / "Games.Macro.Config";
  dialogs.answers.push_back(FileDialogResult{config, 0});
  // Exporting group 0 writes macro 1's bindings as BindKeys 0, with no BindKeysInfo.
  ASSERT_TRUE(RunRowMenu(RowOf(0), "group_export"));
  const Json exported = Json::parse(*ReadWholeFile(config));
  EXPECT_EQ(exported["MacroInfo"][1]["BindKeys"], 0);
  EXPECT_FALSE(exported["MacroInfo"][1].contains("BindKeysInfo"));

  dialogs.answers.push_back(FileDialogResult{config, 0});
  // Importing the exported file adds its group after group 0, numbered Games0, and selects it.
  ASSERT_TRUE(RunRowMenu(RowOf(0), "group_import"));
  EXPECT_EQ(SavedGroupNames(), (std::vector<std::u16string>{u"Games", u"Games0", u"Office"}));
  EXPECT_EQ(Tree().GetCurSel(), RowOf(1));
  EXPECT_EQ(Page().SelectedGroup(), 1);

  const fs::path dat = Program() / "keys.dat";
  ASSERT_TRUE(AtomicWriteFile(dat, "[Init]\nDAT_VER=3\n[Macros]\nmacroNum=0\n"));
  // Filter index 1 reads the file as a dat. Its group takes the name "keys" and goes after the
  // clicked group 2, last.
  dialogs.answers.push_back(FileDialogResult{dat, 1});
  ASSERT_TRUE(RunRowMenu(RowOf(2), "group_import"));
  EXPECT_EQ(SavedGroupNames(), (std::vector<std::u16string>{u"Games", u"Games0", u"Office", u"keys"}));
  EXPECT_EQ(Page().SelectedGroup(), 3);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MacroPageTest, ACancelledImportChangesNothingAndADatReadAsConfigIsAnError) {
  Start();
  const Json before = Document();
  // No dialog answer is queued, so the import is cancelled.
  ASSERT_TRUE(RunRowMenu(RowOf(0), "group_import"));
  EXPECT_EQ(Document(), before);
  EXPECT_EQ(Tree().GetCount(), 6);

  const fs::path dat = Program() / "keys.dat";
  ASSERT_TRUE(AtomicWriteFile(dat, "[Init]\nDAT_VER=3\n[Macros]\nmacroNum=0\n"));
  // Filter index 0 reads the dat as a config, which fails with one import-error box.
  dialogs.answers.push_back(FileDialogResult{dat, 0});
  ASSERT_TRUE(RunRowMenu(RowOf(0), "group_import"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Page().texts.importError});
  EXPECT_EQ(Document(), before);
}

}  // namespace
}  // namespace mousecfg
