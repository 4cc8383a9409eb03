// The macro page: the tree, the steps of the chosen macro, its loop mode and repeat count, its
// bindings, deleting steps and the insert menu.
#include "macro_page/macro_page_bench.h"

namespace mousecfg {
namespace {

TEST_F(MacroPageTest, ShowsEveryGroupAndMacroClosedAndAGroupWithoutSteps) {
  Start();
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Games", "Jump", "Bound", "Fire", "Office", "Copy"}));
  for (int group : {0, 1}) EXPECT_FALSE(Row(RowOf(group))->IsExpanded());
  EXPECT_FALSE(Row(RowOf(0, 0))->IsVisible());

  // Jump was built from the keys a and b, each as a press and a release, so it shows four step
  // rows.
  SelectMacro(0, 0);
  ASSERT_EQ(Steps().GetCount(), 4);
  // Choosing a group drops the macro choice. The step list is emptied, the binding and loop mode
  // controls are hidden, and the repeat count edit falls back to a disabled "1".
  SelectGroup(1);
  EXPECT_EQ(Page().SelectedGroup(), 1);
  EXPECT_EQ(Page().SelectedMacro(), -1);
  EXPECT_EQ(Steps().GetCount(), 0);
  for (const char* hidden : {"label_bindkeys", "VLayout_BindKeys_Info", "opt_Macro_CycleUntilRelease",
                             "opt_Macro_CycleUntilClick", "opt_Macro_CycleTimes"})
    EXPECT_FALSE(Visible(hidden)) << hidden;
  EXPECT_EQ(Text(kRepeatCountEditName), "1");
  EXPECT_FALSE(Control(kRepeatCountEditName)->IsEnabled());
}

// Jump's rows come from BenchMacroItem: 50 ms delays and a key press first. The loop mode option
// follows the macro's loop byte.
TEST_F(MacroPageTest, AMacroShowsItsStepsLoopModeAndRepeatCount) {
  Start();
  SelectMacro(0, 0);
  EXPECT_EQ(StepTexts("key"), (std::vector<std::string>{"A", "A", "B", "B"}));
  EXPECT_EQ(StepTexts("delay"), (std::vector<std::string>{"50 ms", "50 ms", "50 ms", "50 ms"}));
  CControlUI* firstRow = Steps().GetItemAt(0);
  // The step row's own manager is used for the option part, and the step list's manager is used
  // for the type part. Both must find the sub-control in the same row.
  CControlUI* type =
      Window().FindControl(kMacroStepListName)->GetManager()->FindSubControlByName(firstRow, "type");
  CControlUI* option = firstRow->GetManager()->FindSubControlByName(firstRow, "option");
  EXPECT_EQ(type->GetBkImage(), "MacroVanta/png/KB2.png");
  EXPECT_EQ(type->GetTag(), 0u);
  EXPECT_EQ(option->GetBkImage(), "MacroVanta/png/KeyDown.png");
  EXPECT_TRUE(Selected("opt_Macro_CycleTimes"));

  // Loop byte 3 has no loop mode of its own: it counts.
  SelectMacro(0, 2);
  // Fire also shows its repeat count of 7, and the edit is enabled. Fire has no bindings, so the
  // binding label stays hidden.
  EXPECT_TRUE(Selected("opt_Macro_CycleTimes"));
  EXPECT_EQ(Text(kRepeatCountEditName), "7");
  EXPECT_TRUE(Control(kRepeatCountEditName)->IsEnabled());
  EXPECT_FALSE(Visible("label_bindkeys"));
}

// Bound has two keys for "Other mouse" and one for "Third mouse", so the counter shows 3 even
// though neither device is connected. The rows follow the order in which the bindings are listed,
// so the third row holds the "Third mouse" key.
TEST_F(MacroPageTest, TheBindingCounterCountsKeysOverAllDevices) {
  Start();
  SelectMacro(0, 1);
  EXPECT_TRUE(Visible("label_bindkeys"));
  EXPECT_EQ(Text("label_bindkeys_num"), "3");
  EXPECT_TRUE(Visible("VLayout_BindKeys_Info"));
  auto* rows = ControlAs<CListUI>("VLayout_BindKeys");
  ASSERT_EQ(rows->GetCount(), 3);
  CControlUI* last = rows->GetItemAt(2);
  EXPECT_EQ(last->GetManager()->FindSubControlByName(last, "DeviceName")->GetText(), "Third mouse");
  EXPECT_EQ(last->GetManager()->FindSubControlByName(last, "DeviceConfig")->GetText(), "MouseProfile1");
  EXPECT_EQ(last->GetManager()->FindSubControlByName(last, "DeviceKey")->GetText(), "Middle");
}

TEST_F(MacroPageTest, DeletingAStepChoosesTheNeighbourAndSavesTheMacro) {
  // Each case builds its own bench, so every deletion starts from the untouched four-step Jump.
  struct Case {
    const char* what;
    int row;
    int chosenAfter;
    std::vector<std::string> keysAfter;
  };
  // Deleting the last row (3) moves the choice up to the new last row (2). Deleting row 1 keeps
  // index 1, which now holds the next step.
  const Case cases[] = {
      {"the last row", 3, 2, {"A", "A", "B"}},
      {"a middle row", 1, 1, {"A", "B", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MacroPageBench bench;
    bench.Start();
    bench.SelectMacro(0, 0);
    bench.Steps().SelectItem(c.row);
    ASSERT_TRUE(bench.ui.Click(bench.Window(), "btn_Macro_Delete"));
    EXPECT_EQ(bench.StepTexts("key"), c.keysAfter);
    EXPECT_EQ(bench.Steps().GetCurSel(), c.chosenAfter);
    // The saved document already counts 3 steps, so a delete writes the macro at once.
    EXPECT_EQ(bench.Document()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"]["num"], 3);
  }
}

// Copy has one key, which gives two steps. After both deletes, a third delete with no row chosen
// shows the selOne box, and only then.
TEST_F(MacroPageTest, DeletingTheOnlyStepLeavesNoRowAndWithoutARowAsksForOne) {
  Start();
  SelectMacro(1, 0);
  Steps().SelectItem(0);
  ASSERT_TRUE(ui.Click(Window(), "btn_Macro_Delete"));
  Steps().SelectItem(0);
  ASSERT_TRUE(ui.Click(Window(), "btn_Macro_Delete"));
  EXPECT_EQ(Steps().GetCount(), 0);
  EXPECT_EQ(Steps().GetCurSel(), -1);
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_TRUE(ui.Click(Window(), "btn_Macro_Delete"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Page().texts.selOne});
}

TEST_F(MacroPageTest, TheRepeatCountHoldsOnlyANumberFromOneTo65535) {
  Start();
  SelectMacro(0, 0);
  // A value below 1 becomes 1, and a value above 65535 becomes 65535. Leading zeros and trailing
  // non-digits are dropped, and text with no digits becomes 1.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "1"}, {"70000", "65535"}, {"0070", "70"}, {"12a", "12"}, {"x", "1"}};
  for (const auto& [put, shown] : cases) {
    PasteRepeatCount(put);
    EXPECT_EQ(Text(kRepeatCountEditName), shown) << put;
  }
  // Typing a name elsewhere leaves the count as it is.
  PasteRepeatCount("42");
  // A text change notice from the rename edit must not be treated as a repeat count edit.
  Control(kRenameEditName)->SetText("Name 1");
  Window().GetPaintManager().SendNotify(Control(kRenameEditName), notify::kTextChanged);
  EXPECT_EQ(Text(kRepeatCountEditName), "42");
  EXPECT_EQ(Text(kRenameEditName), "Name 1");
}

// Choosing a loop mode saves rptType 1 at once. Choosing the counting mode and typing 25 followed
// by Enter saves rptType 0 and macRpt 25, both in the file and in the store.
TEST_F(MacroPageTest, LeavingTheRepeatCountStoresItAndCounts) {
  Start();
  SelectMacro(0, 0);
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_CycleUntilRelease"));
  EXPECT_EQ(Document()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"]["rptType"], 1);
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_CycleTimes"));
  ASSERT_TRUE(TypeRepeatCount("25"));
  ui.PressEnter();
  const Json document = Document();
  const Json& data = document["MacroGrpInfo"][0]["MacroInfo"][0]["macData"];
  EXPECT_EQ(data["rptType"], 0);
  EXPECT_EQ(data["macRpt"], 25);
  EXPECT_EQ(Store().Groups()[0].macros[0].body.macRpt, 25);
}

// The flag is set only for a macro that has bindings: it stays false for Jump and becomes true for
// Bound. The loop mode is read from the low two bits of rptType.
TEST_F(MacroPageTest, ALoopModeChangeOfABoundMacroAsksForAWrite) {
  Start();
  SelectMacro(0, 0);
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_CycleUntilClick"));
  EXPECT_FALSE(Page().boundMacroEdited);
  SelectMacro(0, 1);
  ASSERT_TRUE(ui.Click(Window(), "opt_Macro_CycleUntilClick"));
  EXPECT_TRUE(Page().boundMacroEdited);
  EXPECT_EQ(Store().Groups()[0].macros[1].body.rptType & 3, CycleUntilClick);
}

// A missing layout file and an unparsable one each give the jsonWarn box first. No controls are
// described, and the tree still holds all six rows.
TEST_F(MacroPageTest, ALayoutThatCannotBeReadIsSaidAndThePageWorks) {
  for (const char* content : {"", "{ not json"}) {
    SCOPED_TRACE(content);
    MacroPageBench bench;
    if (*content)
      ASSERT_TRUE(AtomicWriteFile(bench.LayoutPath(), content));
    else
      fs::remove(bench.LayoutPath());
    bench.Start();
    ASSERT_FALSE(bench.boxes.shown.empty());
    EXPECT_EQ(bench.boxes.shown[0].text, bench.Page().texts.jsonWarn);
    EXPECT_TRUE(bench.Page().describedControls.empty());
    EXPECT_EQ(bench.Tree().GetCount(), 6);
  }
}

// With only a group chosen, insert shows selWarn. The loop then adds 50000 ms key steps at the
// front until the budget check trips, after which insert shows exceed and opens no menu.
TEST_F(MacroPageTest, InsertingNeedsAMacroThatFitsTheMouse) {
  Start();
  SelectGroup(0);
  ASSERT_TRUE(ui.Click(Window(), "btn_Macro_InsertKey"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Page().texts.selWarn});

  SelectMacro(0, 0);
  MacroRecord& body = Store().CurrentMacro().body;
  while (!MacroExceedsDeviceBudget(body)) InsertRecordStep(body, 0, {4, MacroStepState::KeyDown, 50000});
  ASSERT_TRUE(ui.Click(Window(), "btn_Macro_InsertKey"));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Page().texts.selWarn, Page().texts.exceed}));
  EXPECT_EQ(OpenMenu(), nullptr);
}

// The menu starts in insert-after mode. Choosing "before" changes insertMode at once, and a step
// item then opens the popup with that item's default step and the current mode.
TEST_F(MacroPageTest, TheInsertMenuSetsWhereAndOpensTheStepPopup) {
  Start();
  SelectMacro(0, 0);
  ASSERT_TRUE(ui.Click(Window(), "btn_Macro_InsertKey"));
  WindowImplBase* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Page().insertMode, kInsertAfter);
  ASSERT_TRUE(ui.Click(*menu, "opt_InsertBefor"));
  EXPECT_EQ(Page().insertMode, kInsertBefore);
  ASSERT_TRUE(ui.Click(*menu, "menu_Macro_InsertXY"));
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].first, (MacroStepEntry{MacroStepCode::StepMove, "[←]:0,[↓]:1", 4, 10}));
  EXPECT_EQ(popups[0].second, kInsertBefore);

  // Opened again, the menu shows the mode chosen before.
  ASSERT_TRUE(ui.Click(Window(), "btn_Macro_InsertKey"));
  menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(dynamic_cast<COptionUI*>(menu->GetPaintManager().FindControl("opt_InsertBefor"))->IsSelected());
  ASSERT_TRUE(ui.Click(*menu, "opt_InsertAfter"));
  ASSERT_TRUE(ui.Click(*menu, "menu_Macro_InsertKB"));
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[1].first, (MacroStepEntry{4, "A", 1, 10}));
  EXPECT_EQ(popups[1].second, kInsertAfter);
}

// A click on a row's modify button also chooses that row. It then opens the popup in change mode
// with that row's step, here B's press.
TEST_F(MacroPageTest, ModifyOpensThePopupWithItsRowsStep) {
  Start();
  SelectMacro(0, 0);
  CControlUI* row = Steps().GetItemAt(2);
  CControlUI* modify = row->GetManager()->FindSubControlByName(row, "modify");
  ClickAt(Centre(modify->GetPos()));
  EXPECT_EQ(Steps().GetCurSel(), 2);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].first, (MacroStepEntry{5, "B", 1, 50}));
  EXPECT_EQ(popups[0].second, kChangeStep);
}

}  // namespace
}  // namespace mousecfg
