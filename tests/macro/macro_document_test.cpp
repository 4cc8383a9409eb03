/*
 * Tests how the macro store reads and writes its JSON document, using a fresh DocumentHarness per
 * case. They cover the saved text's layout and key order, keys the store does not model surviving
 * an edit, loading that stops at the first unreadable group, unparsable files kept aside under a
 * new name, a missing document, and reset with a backup. The helpers build documents in the form
 * the store reads. Whenever a failed load leaves memory untouched, the next save writes back what
 * was last loaded.
 */
#include <gtest/gtest.h>

#include "macro/store/macro_store.h"
#include "macro_document_support.h"

namespace mousecfg {
namespace {

using test::DocumentHarness;

// A null macros value leaves "MacroInfo" out, so passing Json() builds a group without macros; the
// name is stored as a unit array, not as text.
Json GroupJson(const std::string& guid, const std::u16string& name, Json macros) {
  Json group = {{"GrpGuid", guid}, {"GrpName", UnitArrayJson(name)}};
  if (!macros.is_null()) group["MacroInfo"] = std::move(macros);
  return group;
}

Json DocumentOf(std::vector<Json> groups) {
  Json document = Json::object();
  document["MacroGrpInfo"] = std::move(groups);
  return document;
}

// rfind(prefix, 0) == 0 is a starts-with test. The names come in directory iteration order, which
// is unspecified, so callers only count them or read a single entry.
std::vector<std::string> FilesIn(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0)
      names.push_back(entry.path().filename().string());
  return names;
}

TEST(MacroDocument, SavedFileIsSortedIndentedByFourWithoutFinalLineBreak) {
  DocumentHarness h;
  h.store.NewGroup(-1, u"G");
  h.store.NewMacro(0, -1, u"M");
  h.store.Groups()[0].macros[0].bindings[u"Mouse"] = {{"MouseProfile1", "Left Click"}};
  h.store.RebuildDocument();
  ASSERT_TRUE(h.store.SaveConfig());
  const std::string text = ReadWholeFile(h.folder.Document()).value();

  // The expected prefix fixes four-space indentation and "GrpGuid" as the first key of a group.
  EXPECT_EQ(text.rfind("{\n    \"MacroGrpInfo\": [\n        {\n            \"GrpGuid\": ", 0), 0u);
  EXPECT_NE(text.back(), '\n');
  // Checks that the first key is present and is found earlier in the text than the second, which
  // is how sorted key order shows in the saved text.
  auto before = [&](const char* first, const char* second) {
    const auto a = text.find(first), b = text.find(second);
    EXPECT_NE(a, std::string::npos) << first;
    EXPECT_LT(a, b) << first << " before " << second;
  };
  // "BindKeys" must precede "BindKeysInfo" because a key that is a prefix of another sorts first.
  before("\"BindKeys\":", "\"BindKeysInfo\":");
  before("\"BindKeysInfo\":", "\"MacroGuid\":");
  before("\"MacroGuid\":", "\"MacroName\":");
  before("\"MacroName\":", "\"macData\":");
  before("\"YStep\":", "\"YStepEn\":");
  before("\"YStepEn\":", "\"extVal\":");
  // Twenty-four spaces place "extVal" inside "macData" within a macro (document, group array,
  // group, macro array, macro, macData). Each step is an inner two-element array, so a step with
  // no extra values saves as [0, 0].
  const std::string pair =
      "\n                        \"extVal\": [\n"
      "                            [\n"
      "                                0,\n"
      "                                0\n"
      "                            ],\n";
  EXPECT_NE(text.find(pair), std::string::npos) << "one [x, y] array per step";
}

TEST(MacroDocument, KeysTheProgramDoesNotKnowSurviveLoadEditAndSave) {
  DocumentHarness h;
  // Unknown keys are placed at the root, group and macro levels and inside "macData", and the
  // macro has no "BindKeys".
  Json document =
      DocumentOf({GroupJson("G-1", u"Group", Json::array({test::MacroJson("M-1", u"Old", {{4, 1, 10}})}))});
  document["Theme"] = {{"colour", "red"}};
  document["MacroGrpInfo"][0]["Pinned"] = true;
  document["MacroGrpInfo"][0]["MacroInfo"][0]["Hotkey"] = 5;
  document["MacroGrpInfo"][0]["MacroInfo"][0]["macData"]["Speed"] = 2;
  document["MacroGrpInfo"][0]["MacroInfo"][0].erase("BindKeys");
  h.WriteDocument(document);

  h.store.LoadConfig();
  h.store.SelectMacro(0, 0);
  // The rename writes the file itself, since the document is read back without a SaveConfig call.
  ASSERT_TRUE(h.store.RenameMacro(0, 0, u"New"));
  const Json saved = h.SavedDocument();
  EXPECT_EQ(saved["Theme"], document["Theme"]);
  EXPECT_EQ(saved["MacroGrpInfo"][0]["Pinned"], true);
  EXPECT_EQ(saved["MacroGrpInfo"][0]["MacroInfo"][0]["Hotkey"], 5);
  EXPECT_EQ(ReadUnitArray(saved["MacroGrpInfo"][0]["MacroInfo"][0]["MacroName"]), u"New");
  // The whole "macData" is written anew from the record.
  EXPECT_FALSE(saved["MacroGrpInfo"][0]["MacroInfo"][0]["macData"].contains("Speed"));
  // A macro without "BindKeys" gets none from an edit of its body.
  EXPECT_FALSE(saved["MacroGrpInfo"][0]["MacroInfo"][0].contains("BindKeys"));
  EXPECT_EQ(h.store.Groups()[0].macros[0].boundKeyCount, 0);
  EXPECT_TRUE(h.store.Groups()[0].macros[0].bindings.empty());
}

TEST(MacroDocument, LoadingStopsAtTheFirstUnreadableGroupAndKeepsTheOnesBefore) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;  // applied to the second group
  };
  // Each spoil damages only the second group; "delays one short" removes the "macDly" element at
  // index 499.
  const std::vector<Case> cases = {
      {"delays one short", [](Json& g) { g["MacroInfo"][0]["macData"]["macDly"].erase(499); }},
      {"no group GUID", [](Json& g) { g.erase("GrpGuid"); }},
      {"no macro GUID", [](Json& g) { g["MacroInfo"][0].erase("MacroGuid"); }},
      {"name as text", [](Json& g) { g["GrpName"] = "Two"; }},
      {"binding without Config",
       [](Json& g) {
         g["MacroInfo"][0]["BindKeysInfo"] = Json::parse(R"([{"BindKeysData":[{"KeyName":"K"}]}])");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentHarness h;
    auto group = [](const char* guid, const char16_t* name) {
      return GroupJson(guid, name, Json::array({test::MacroJson("M", u"M", {{4, 1, 10}})}));
    };
    Json document = DocumentOf({group("G1", u"One"), group("G2", u"Two"), group("G3", u"Three")});
    c.spoil(document["MacroGrpInfo"][1]);
    h.WriteDocument(document);
    h.store.LoadConfig();
    // The third group is valid but is not loaded, because loading stops at the second group.
    ASSERT_EQ(h.store.Groups().size(), 1u);
    EXPECT_EQ(h.store.Groups()[0].name, u"One");
    // Nothing of the file is lost by the next save: the parsed document is written back whole.
    ASSERT_TRUE(h.store.SaveConfig());
    EXPECT_EQ(h.SavedDocument(), document);
  }
}

// A good document is loaded first, so the later failed load has groups in memory that it must
// leave in place.
TEST(MacroDocument, AnUnparsableDocumentIsKeptAsideAndChangesNothingInMemory) {
  DocumentHarness h;
  const Json good = DocumentOf({GroupJson("G1", u"One", Json())});
  h.WriteDocument(good);
  h.store.LoadConfig();
  ASSERT_EQ(h.store.Groups().size(), 1u);

  // The text is cut off inside "GrpName", so it does not parse as JSON.
  const std::string broken = R"({"MacroGrpInfo": [{"GrpGuid": "G9", "GrpName": [1)";
  ASSERT_TRUE(AtomicWriteFile(h.folder.Document(), broken));
  h.store.LoadConfig();
  EXPECT_EQ(h.store.Groups().size(), 1u);
  // Each kept copy is named after the document plus ".unreadable-" and a suffix that differs per
  // copy, so repeated failures never overwrite one another.
  const auto kept = FilesIn(h.folder.Document().parent_path(), "macroConfig.json.unreadable-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadWholeFile(h.folder.Document().parent_path() / kept[0]), broken);

  h.store.LoadConfig();  // a second failed load keeps a second copy
  EXPECT_EQ(FilesIn(h.folder.Document().parent_path(), "macroConfig.json.unreadable-").size(), 2u);

  ASSERT_TRUE(h.store.SaveConfig());
  // The save writes the groups from the last good load, which gives back the good document
  // exactly.
  EXPECT_EQ(h.SavedDocument(), good);
}

TEST(MacroDocument, AMissingDocumentLoadsNothingAndTheFirstEditCreatesIt) {
  DocumentHarness h;
  h.store.LoadConfig();
  EXPECT_TRUE(h.store.Groups().empty());
  EXPECT_FALSE(fs::exists(h.folder.Document()));
  // A missing file counts as an empty document, not an error, so no message box is shown.
  EXPECT_TRUE(h.boxes.shown.empty());
  h.store.NewGroup(-1, u"G");
  EXPECT_EQ(h.SavedDocument()["MacroGrpInfo"].size(), 1u);
}

TEST(MacroDocument, ResetKeepsABackupBeforeAnythingIsReplaced) {
  struct Case {
    const char* what;
    bool factory;
    bool backupWritable;
    bool succeeds;
  };
  // Each factory/backup combination is tried; a backup that cannot be written must make the reset
  // fail.
  const std::vector<Case> cases = {
      {"factory copy present", true, true, true},
      {"no factory copy", false, true, true},
      {"factory copy present, backup cannot be written", true, false, false},
      {"no factory copy, backup cannot be written", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentHarness h;
    const Json mine = DocumentOf({GroupJson("G1", u"Mine", Json())});
    const Json factory =
        DocumentOf({GroupJson("F1", u"Factory A", Json()), GroupJson("F2", u"Factory B", Json())});
    h.WriteDocument(mine);
    if (c.factory) {
      ASSERT_TRUE(AtomicWriteFile(h.folder.Factory(), DumpJson(factory)));
    }
    // A directory at the backup path makes the backup write fail.
    if (!c.backupWritable) fs::create_directory(h.folder.Backup());  // a folder is in the way
    h.store.LoadConfig();
    const std::string before = ReadWholeFile(h.folder.Document()).value();

    EXPECT_EQ(h.store.ResetConfig(), c.succeeds);
    std::vector<std::u16string> names;
    for (const auto& g : h.store.Groups()) names.push_back(g.name);
    // A failed reset leaves both the file bytes and the groups in memory as they were.
    if (!c.succeeds) {
      EXPECT_EQ(ReadWholeFile(h.folder.Document()), before);
      EXPECT_EQ(names, std::vector<std::u16string>{u"Mine"});
    } else if (c.factory) {
      // The backup keeps the exact bytes of the previous document.
      EXPECT_EQ(ReadWholeFile(h.folder.Backup()), before);
      EXPECT_EQ(h.SavedDocument(), factory);
      EXPECT_EQ(names, (std::vector<std::u16string>{u"Factory A", u"Factory B"}));
    } else {
      EXPECT_EQ(Json::parse(ReadWholeFile(h.folder.Backup()).value()), mine);
      // Without a factory copy, the reset saves a document with no "MacroGrpInfo" and clears the
      // groups.
      EXPECT_FALSE(h.SavedDocument().contains("MacroGrpInfo"));
      EXPECT_TRUE(names.empty());
    }
  }
}

// The shipped document and its reset copy must each load at least two groups and four macros, with
// no macro body over the device budget.
TEST(MacroDocument, SampleDocumentAndFactoryCopyLoad) {
  for (const char* file :
       {"MacroVanta/MacroData/macroConfig.json", "MacroVanta/MacroDataReset/macroConfigReset.json"}) {
    SCOPED_TRACE(file);
    DocumentHarness h;
    fs::copy_file(fs::path(MOUSECFG_SOURCE_RES) / file, h.folder.Document());
    h.store.LoadConfig();
    ASSERT_GE(h.store.Groups().size(), 2u);
    size_t macros = 0;
    for (const auto& g : h.store.Groups()) {
      for (const auto& m : g.macros) {
        EXPECT_FALSE(MacroExceedsDeviceBudget(m.body));
        ++macros;
      }
    }
    EXPECT_GE(macros, 4u);
  }
}

}  // namespace
}  // namespace mousecfg
