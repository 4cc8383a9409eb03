/*
 * Checks how macro records and macro objects pass through their JSON form: ReadMacData narrows any
 * JSON number to its field, throws on a missing or wrongly typed value, clamps counts, ignores
 * extra elements and drops the fields the document does not store. Further tests cover names
 * stored as arrays of UTF-16 units, the GrpName lookup, the built-in macro lists and LoadMacroList
 * keeping what it read before an error.
 */
#include "macro/document/macro_json.h"

#include <gtest/gtest.h>

#include "macro_document_support.h"

namespace mousecfg {
namespace {

using namespace MacroStepCode;

Json MacDataOf(const MacroRecord& record) { return MacDataJson(record); }

// Numbers are truncated toward zero and keep the low bits of their field: 257.9 gives 257 and then
// 1 in rptType, -2.7 gives -2 and then 65534 in macRpt, 4294967296.5 gives 2^32 and then 0 in a
// delay; true and false count as 1 and 0.
TEST(MacroJson, NumbersOfAnyJsonKindKeepTheLowBitsOfTheirField) {
  struct Case {
    const char* key;
    Json value;
    uint32_t expected;
  };
  const std::vector<Case> cases = {
      {"rptType", 257.9, 1},       {"rptType", true, 1},        {"rptType", false, 0}, {"rptType", -1, 255},
      {"macRpt", 65537, 1},        {"macRpt", -2.7, 65534},     {"numLed", 4.99, 4},   {"YStep", 1e10, 0},
      {"macDly", -1, 4294967295u}, {"macDly", 4294967296.5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    Json j = MacDataOf(MacroRecord{});
    // macDly is a list, so that case replaces element 3 rather than the whole key.
    if (std::string(c.key) == "macDly")
      j["macDly"][3] = c.value;
    else
      j[c.key] = c.value;
    MacroRecord r;
    ReadMacData(j, r);
    const uint32_t got = std::string(c.key) == "rptType"  ? r.rptType
                         : std::string(c.key) == "macRpt" ? r.macRpt
                         : std::string(c.key) == "numLed" ? r.numLed
                         : std::string(c.key) == "YStep"  ? r.YStep
                                                          : r.macDly[3];
    EXPECT_EQ(got, c.expected);
  }
}

TEST(MacroJson, MalformedMacDataIsAnError) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
  };
  // Each case breaks one part of an otherwise valid macData object: a missing key, a list of 499,
  // extVal in a different shape, or a value that is not a number.
  const std::vector<Case> cases = {
      {"missing header number", [](Json& j) { j.erase("numWhl"); }},
      {"delay list one short", [](Json& j) { j["macDly"].erase(499); }},
      {"extra values as two lists of 500",
       [](Json& j) {
         j["extVal"] = Json::array({Json(std::vector<int>(500)), Json(std::vector<int>(500))});
       }},
      {"text instead of a number", [](Json& j) { j["macSta"][7] = "1"; }},
      {"null instead of a number", [](Json& j) { j["num"] = nullptr; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Json j = MacDataOf(MacroRecord{});
    c.spoil(j);
    MacroRecord r;
    EXPECT_ANY_THROW(ReadMacData(j, r));
  }
}

// 900 and 77 clamp to 500 and 5, and the 501st macVal element is ignored without disturbing
// element 499.
TEST(MacroJson, CountsBeyondTheRecordAreClampedAndExtraElementsIgnored) {
  MacroRecord written;
  written.macVal[499] = 4;
  Json j = MacDataOf(written);
  j["num"] = 900;
  j["numLed"] = 77;
  j["macVal"].push_back(9);  // a 501st element
  MacroRecord r;
  ReadMacData(j, r);
  EXPECT_EQ(r.num, 500);
  EXPECT_EQ(r.numLed, 5);
  EXPECT_EQ(r.macVal[499], 4);
}

TEST(MacroJson, RecordSurvivesTheDocumentFormExceptFieldsItDoesNotStore) {
  MacroRecord r;
  r.rptType = 0x0D;
  r.macRpt = 300;
  r.num = 2;
  r.numXY = 1;
  r.YStepEn = 1;
  r.YStep = 2;
  r.macVal[0] = StepMove;
  r.extVal[0] = {65535, 7};
  r.macDly[0] = 50000;
  r.macVal[1] = 4;
  // stored is copied before the name, aux count, spare bytes and LED table are set, so it is what
  // the round trip must give back; 65535 and 50000 return unchanged.
  MacroRecord stored = r;
  r.macName[0] = u'N';
  r.numAux = 3;
  r.datSpare[0] = 1;
  r.LedStepTable[0][0] = 1;
  MacroRecord back;
  ReadMacData(Json::parse(DumpJson(MacDataJson(r))), back);
  EXPECT_EQ(back, stored);
}

TEST(MacroJson, AMacroTakenWithoutTheDocumentIsWhatItsObjectReadsBackAs) {
  // The full macro mixes counts past the record, unstored fields and bindings; the other cases
  // cover a name with a zero unit inside, a non-ASCII GUID, a negative bound-key count and empty
  // strings, each compared with MacroObjectReadBack.
  MacroItem full{"{0A1B-guid}", u"Mine", {}, 2, {{u"Mouse", {{"MouseProfile1", "Left"}}}}};
  full.body.rptType = 0x0D;
  full.body.num = 900;
  full.body.numLed = 77;
  full.body.numAux = 3;
  full.body.macName[0] = u'N';
  full.body.datSpare[0] = 1;
  full.body.LedStepTable[0][0] = 1;
  full.body.macVal[499] = 4;
  full.body.extVal[0] = {65535, 7};
  full.body.macDly[0] = 50000;
  const std::vector<MacroItem> cases = {
      full,
      {"guid-ü-宏", std::u16string(u"ab\0cd", 5), {}, -1, {}},
      {"", u"", {}, 0, {}},
  };
  for (const MacroItem& macro : cases) {
    SCOPED_TRACE(macro.guid);
    EXPECT_EQ(MacroObjectReadBack(macro), ReadMacroObject(Json::parse(DumpJson(MacroObjectJson(macro)))));
  }
}

TEST(MacroJson, NamesEndAtTheirFirstZeroUnit) {
  // Reading stops at the first 0 unit and joins a surrogate pair into one character; writing
  // splits a character beyond U+FFFF into its two units.
  EXPECT_EQ(ReadUnitArray(Json::array({72, 105, 0, 65})), u"Hi");
  EXPECT_EQ(ReadUnitArray(Json::array({0xD83D, 0xDE00})), u"\U0001F600");
  EXPECT_EQ(UnitArrayJson(u"宏😀"), Json::array({0x5B8F, 0xD83D, 0xDE00}));
}

TEST(MacroJson, GrpNameLookup) {
  const Json group = {{"GrpName", Json::array({65})}};
  // FindGrpNameKey returns end() both when the key is missing and when the value is not an object.
  EXPECT_NE(FindGrpNameKey(group), group.end());
  const Json noName = {{"GrpGuid", "x"}};
  EXPECT_EQ(FindGrpNameKey(noName), noName.end());
  const Json notObject = Json::array({1});
  EXPECT_EQ(FindGrpNameKey(notObject), notObject.end());
}

// Built-in macros the device gets as stored must hold keyboard steps only; the translated ones
// may also press mouse buttons.
TEST(MacroJson, BuiltInMacroFilesHoldWhatTheKeyActionsSendThem) {
  struct Case {
    const char* file;
    size_t count;
    size_t storedAsIs;  // the first n go to the device untranslated
  };
  // ShortCutMac.json holds 8 macros, all sent untranslated; OtherKeyMac.json holds 3, only the
  // first untranslated, so the other two may also press buttons. Each needs a name, a 36-character
  // GUID, at least one step and must fit MacroExceedsDeviceBudget.
  for (const Case& c : {Case{"ShortCutMac.json", 8, 8}, Case{"OtherKeyMac.json", 3, 1}}) {
    SCOPED_TRACE(c.file);
    const auto macros = LoadMacroList(fs::path(MOUSECFG_SOURCE_RES) / "MouseVanta" / c.file);
    ASSERT_EQ(macros.size(), c.count);
    for (size_t m = 0; m < macros.size(); ++m) {
      const MacroRecord& r = macros[m].body;
      EXPECT_FALSE(macros[m].name.empty());
      EXPECT_EQ(macros[m].guid.size(), 36u);
      EXPECT_GT(r.num, 0);
      EXPECT_FALSE(MacroExceedsDeviceBudget(r));
      for (int s = 0; s < r.num; ++s) {
        const int code = r.macVal[s];
        const bool key = code >= StepKeyFirst && code <= StepKeyLast;
        const bool button = code >= StepLeftButton && code <= StepRightButton;
        EXPECT_TRUE(key || (m >= c.storedAsIs && button)) << "macro " << m << " step " << s;
      }
    }
  }
}

TEST(MacroJson, MacroListReaderKeepsWhatItReadBeforeAnError) {
  test::TempProgramFolder folder;
  const fs::path file = folder.Root() / "list.json";
  Json list = {{"MacroInfo", Json::array({test::MacroJson("G1", u"One", {{4, 1, 10}}),
                                          test::MacroJson("G2", u"Two", {{5, 1, 10}})})}};
  // Without macVal the second macro cannot be read, so the list ends after the first; a missing
  // file gives an empty list.
  list["MacroInfo"][1]["macData"].erase("macVal");
  ASSERT_TRUE(AtomicWriteFile(file, list.dump()));
  const auto macros = LoadMacroList(file);
  ASSERT_EQ(macros.size(), 1u);
  EXPECT_EQ(macros[0].name, u"One");
  EXPECT_TRUE(LoadMacroList(folder.Root() / "missing.json").empty());
}

}  // namespace
}  // namespace mousecfg
