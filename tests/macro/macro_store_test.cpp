#include "macro/store/macro_store.h"

#include <gtest/gtest.h>

#include "macro_document_support.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

using namespace MacroStepCode;
using namespace MacroStepState;
using test::DocumentHarness;

std::vector<std::u16string> GroupNames(const MacroStore& store) {
  std::vector<std::u16string> names;
  for (const auto& g : store.Groups()) names.push_back(g.name);
  return names;
}

std::vector<std::u16string> DocumentGroupNames(const Json& document) {
  std::vector<std::u16string> names;
  for (const auto& g : document.at("MacroGrpInfo")) names.push_back(ReadUnitArray(g.at("GrpName")));
  return names;
}

std::vector<std::u16string> MacroNames(const MacroGroup& group) {
  std::vector<std::u16string> names;
  for (const auto& m : group.macros) names.push_back(m.name);
  return names;
}

TEST(MacroStoreGroups, NewGroupLandsRightAfterTheGivenGroupInListAndDocument) {
  DocumentHarness h;
  h.store.NewGroup(-1, u"B");  // the only group
  h.store.NewGroup(0, u"C");   // after the last one
  h.store.NewGroup(-1, u"A");  // at the front
  h.store.NewGroup(0, u"A2");  // right after A
  const std::vector<std::u16string> order = {u"A", u"A2", u"B", u"C"};
  EXPECT_EQ(GroupNames(h.store), order);
  const Json saved = h.SavedDocument();
  EXPECT_EQ(DocumentGroupNames(saved), order);
  for (size_t g = 0; g < order.size(); ++g) {
    EXPECT_EQ(saved["MacroGrpInfo"][g]["GrpGuid"], h.store.Groups()[g].guid);
    EXPECT_FALSE(saved["MacroGrpInfo"][g].contains("MacroInfo")) << "no macro written yet";
  }
}

TEST(MacroStoreGroups, RenameAndDeleteChangeListAndDocumentTogether) {
  DocumentHarness h;
  for (auto name : {u"A", u"B", u"C"}) h.store.NewGroup(99, name);
  ASSERT_TRUE(h.store.RenameGroup(1, u"Beta"));
  ASSERT_TRUE(h.store.DeleteGroup(0));
  EXPECT_FALSE(h.store.DeleteGroup(5));
  EXPECT_EQ(GroupNames(h.store), (std::vector<std::u16string>{u"Beta", u"C"}));
  EXPECT_EQ(DocumentGroupNames(h.SavedDocument()), GroupNames(h.store));
}

TEST(MacroStoreMacros, NewMacroIsEmptyCurrentAndWrittenInPlace) {
  DocumentHarness h;
  h.store.NewGroup(-1, u"G");
  ASSERT_TRUE(h.store.NewMacro(0, -1, u"M1"));
  ASSERT_TRUE(h.store.NewMacro(0, 0, u"M3"));
  ASSERT_TRUE(h.store.NewMacro(0, 0, u"M2"));
  EXPECT_EQ(MacroNames(h.store.Groups()[0]), (std::vector<std::u16string>{u"M1", u"M2", u"M3"}));

  const MacroItem& current = h.store.CurrentMacro();
  EXPECT_EQ(current.name, u"M2");
  EXPECT_EQ(current.body, MacroRecord{});  // no steps, repeat count 0, loop byte 0
  EXPECT_EQ(current.guid, h.store.Groups()[0].macros[1].guid);

  const Json macro = h.SavedDocument()["MacroGrpInfo"][0]["MacroInfo"][1];
  EXPECT_EQ(macro["BindKeys"], 0);
  EXPECT_EQ(macro["MacroGuid"], current.guid);
  EXPECT_EQ(ReadUnitArray(macro["MacroName"]), u"M2");
  EXPECT_EQ(macro["macData"]["macRpt"], 0);
  EXPECT_EQ(macro["macData"]["macSta"].size(), 500u);
  EXPECT_FALSE(macro.contains("BindKeysInfo"));
}

TEST(MacroStoreMacros, DeletingFromAnEmptyGroupOnlyTellsTheUser) {
  DocumentHarness h;
  h.store.NewGroup(-1, u"G");
  const auto before = ReadWholeFile(h.folder.Document());
  EXPECT_FALSE(h.store.DeleteMacro(0, 0));
  ASSERT_EQ(h.boxes.shown.size(), 1u);
  EXPECT_EQ(h.boxes.shown[0].kind, FakeMessageBoxes::Shown::Kind::System);
  EXPECT_EQ(h.boxes.shown[0].text, " DeleteMacro  !");
  EXPECT_EQ(h.boxes.shown[0].title, "提示框");
  EXPECT_EQ(ReadWholeFile(h.folder.Document()), before);

  h.store.NewMacro(0, -1, u"A");
  h.store.NewMacro(0, 0, u"B");
  ASSERT_TRUE(h.store.DeleteMacro(0, 0));
  EXPECT_EQ(MacroNames(h.store.Groups()[0]), (std::vector<std::u16string>{u"B"}));
  EXPECT_EQ(h.SavedDocument()["MacroGrpInfo"][0]["MacroInfo"].size(), 1u);
}

TEST(MacroStoreEditing, StepEditsReachTheGroupAndTheFile) {
  DocumentHarness h;
  h.store.NewGroup(-1, u"G");
  h.store.NewMacro(0, -1, u"M");
  ASSERT_TRUE(h.store.InsertStep(0, 0, 0, {4, "A", KeyDown, 10}));
  ASSERT_TRUE(h.store.InsertStep(0, 0, 1, {StepMove, "[→]:12,[↓]:34", MoveRightDown, 20}));
  ASSERT_TRUE(h.store.InsertStep(0, 0, 0, {StepLeftButton, "", KeyDown, 30}));
  ASSERT_TRUE(h.store.DeleteStep(0, 0, 0));
  ASSERT_TRUE(h.store.SetLoopMode(0, 0, kOptCycleUntilClick, 7));

  const MacroRecord& body = h.store.Groups()[0].macros[0].body;
  EXPECT_EQ(body, h.store.CurrentMacro().body);
  EXPECT_EQ(body.num, 2);
  EXPECT_EQ(body.numXY, 1);
  EXPECT_EQ(body.extVal[1], (MacroExtra{12, 34}));
  EXPECT_EQ(body.rptType, 2);
  EXPECT_EQ(body.macRpt, 7);
  EXPECT_EQ(h.store.GetStepEntry(1), (MacroStepEntry{StepMove, "[→]:12,[↓]:34", MoveRightDown, 20}));

  MacroRecord saved;
  ReadMacData(h.SavedDocument()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"], saved);
  EXPECT_EQ(saved, body);
}

TEST(MacroStoreEditing, TheFiveHundredAndFirstStepIsRefusedWithAMessage) {
  DocumentHarness h;
  h.store.NewGroup(-1, u"G");
  h.store.NewMacro(0, -1, u"M");
  h.store.CurrentMacro().body.num = MaxMacroSteps;
  ASSERT_TRUE(h.store.StoreCurrentMacro(0, 0));
  EXPECT_FALSE(h.store.InsertStep(0, 0, 0, {4, "A", KeyDown, 10}));
  ASSERT_EQ(h.boxes.shown.size(), 1u);
  EXPECT_EQ(h.boxes.shown[0].text, " More than limit!");
  EXPECT_EQ(h.boxes.shown[0].title, "提示框");
  EXPECT_EQ(h.SavedDocument()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"]["num"], 500);
  EXPECT_EQ(h.store.CurrentMacro().body.macVal[0], 0);
}

TEST(MacroStoreEditing, CommittingARecordingTurnsTheOptionIndexIntoTheLoopMode) {
  struct Case {
    uint8_t optionIndex;
    uint8_t loopByte;
  };
  for (const Case& c : {Case{0, CycleUntilRelease}, Case{1, CycleUntilClick}, Case{2, CycleTimes}}) {
    SCOPED_TRACE(int(c.optionIndex));
    DocumentHarness h;
    h.store.NewGroup(-1, u"G");
    h.store.NewMacro(0, -1, u"M");
    bool hookRemoved = false;
    h.store.recorderHook = KeyHookHandle(&hookRemoved, [](bool* removed) { *removed = true; });
    MacroRecord& body = h.store.CurrentMacro().body;
    body.rptType = c.optionIndex;
    body.num = 2;  // the recorder counts the steps before the last one
    body.numXY = body.numCpi = 3;
    h.store.Recorder().stepIndex = 3;

    ASSERT_TRUE(h.store.CommitRecording(0, 0));
    const MacroRecord& stored = h.store.Groups()[0].macros[0].body;
    EXPECT_EQ(stored.num, 3);
    EXPECT_EQ(stored.numXY, 0);
    EXPECT_EQ(stored.numCpi, 0);
    EXPECT_EQ(stored.macRpt, 1);
    EXPECT_EQ(stored.rptType, c.loopByte);
    EXPECT_EQ(h.SavedDocument()["MacroGrpInfo"][0]["MacroInfo"][0]["macData"]["rptType"], c.loopByte);
    EXPECT_TRUE(hookRemoved);
    EXPECT_EQ(h.store.recorderHook, nullptr);
  }
}

TEST(MacroStoreEditing, EditsOfAMacroThatDoesNotExistChangeNothing) {
  DocumentHarness h;
  h.store.NewGroup(-1, u"G");
  h.store.NewMacro(0, -1, u"M");
  const auto before = ReadWholeFile(h.folder.Document());
  EXPECT_FALSE(h.store.InsertStep(0, 1, 0, {4, "A", KeyDown, 10}));
  EXPECT_FALSE(h.store.DeleteStep(1, 0, 0));
  EXPECT_FALSE(h.store.SetLoopMode(-1, 0, kOptCycleTimes, 1));
  EXPECT_FALSE(h.store.RenameMacro(0, 3, u"X"));
  EXPECT_EQ(ReadWholeFile(h.folder.Document()), before);
}

TEST(MacroStoreNames, NextNamesLookAtGroupsOrAtTheMacrosOfOneGroup) {
  DocumentHarness h;
  h.store.NewGroup(-1, u"New Group");
  h.store.NewGroup(0, u"New Group0");
  h.store.NewMacro(1, -1, u"New Macro");
  EXPECT_EQ(h.store.NextGroupName(u"New Group"), u"New Group1");
  EXPECT_EQ(h.store.NextMacroName(u"New Macro", 1), u"New Macro0");
  EXPECT_EQ(h.store.NextMacroName(u"New Macro", 0), u"New Macro");
}

TEST(MacroStoreBindings, RebuildWritesBindingsAndDropsDevicesThatHaveNone) {
  DocumentHarness h;
  h.store.NewGroup(-1, u"G");
  h.store.NewMacro(0, -1, u"M");
  MacroItem& macro = h.store.Groups()[0].macros[0];
  macro.boundKeyCount = 2;
  macro.bindings[u"Mouse B"] = {{"MouseProfile1", "Left Click"}};
  macro.bindings[u"Mouse A"] = {{"MouseProfile1", "Middle Click"}, {"MouseProfile3", "Forward"}};
  h.store.RebuildDocument();
  ASSERT_TRUE(h.store.SaveConfig());

  const Json saved = h.SavedDocument()["MacroGrpInfo"][0]["MacroInfo"][0];
  EXPECT_EQ(saved["BindKeys"], 2);
  ASSERT_EQ(saved["BindKeysInfo"].size(), 2u);
  EXPECT_EQ(ReadUnitArray(saved["BindKeysInfo"][0]["BindDeviceName"]), u"Mouse A");
  EXPECT_EQ(saved["BindKeysInfo"][0]["BindKeysData"],
            Json::parse(R"([{"Config":"Middle Click","KeyName":"MouseProfile1"},
                            {"Config":"Forward","KeyName":"MouseProfile3"}])"));

  macro.bindings.erase(u"Mouse A");
  macro.boundKeyCount = 0;
  h.store.RebuildDocument();
  ASSERT_TRUE(h.store.SaveConfig());
  h.store.LoadConfig();
  EXPECT_EQ(h.store.Groups()[0].macros[0].bindings,
            (MacroBindings{{u"Mouse B", {{"MouseProfile1", "Left Click"}}}}));
}

TEST(MacroStoreBindings, TextsPassThroughTheAnsiCodePageWhileNamesKeepEveryCharacter) {
  DocumentHarness h;
  SetAnsiCodePage(1252);
  h.store.NewGroup(-1, u"宏组😀");
  h.store.NewMacro(0, -1, u"Ωmega");
  MacroItem& macro = h.store.Groups()[0].macros[0];
  macro.bindings[u"Мышь"] = {{"MouseProfile1", "Ωmega café"}};
  h.store.RebuildDocument();
  h.store.SaveConfig();
  SetAnsiCodePage(kCodePageUtf8);

  const Json group = h.SavedDocument()["MacroGrpInfo"][0];
  EXPECT_EQ(group["GrpName"], Json::array({0x5B8F, 0x7EC4, 0xD83D, 0xDE00}));
  EXPECT_EQ(ReadUnitArray(group["MacroInfo"][0]["MacroName"]), u"Ωmega");
  EXPECT_EQ(ReadUnitArray(group["MacroInfo"][0]["BindKeysInfo"][0]["BindDeviceName"]), u"Мышь");
  EXPECT_EQ(group["MacroInfo"][0]["BindKeysInfo"][0]["BindKeysData"][0]["Config"], "?mega café");
}

}  // namespace
}  // namespace mousecfg
