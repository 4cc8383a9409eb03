/*
 * Exercises macro exchange: decoding ".dat" records written as runs of three-digit decimal groups,
 * importing ".dat" and group files into the macro store, exporting a group, and the clamping every
 * reader applies. DatText builds record text from byte values, and Decode turns that text back
 * into a MacroRecord through MacVkAndText, so tests can set bytes at given offsets and check the
 * fields they land in. ExchangeHarness queues a file dialog answer before each ImportGroup or
 * ExportGroup call, because those calls take their path and filter from the dialog. A failed
 * import is checked to show one error box and to leave the saved document byte for byte unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "macro/exchange/dat_record.h"
#include "macro/store/macro_store.h"
#include "macro_document_support.h"
#include "platform/ini/ini.h"
#include "platform/keyboard/key_codes.h"

namespace mousecfg {
namespace {

using namespace MacroStepCode;
using test::DocumentHarness;

// Each value is written as "%03d", so 65 becomes "065" and -1 becomes "-01"; values from -99 to
// 999 fill exactly one three-character group, while a larger value would take more characters and
// shift every group after it.
std::string DatText(const std::vector<int>& groups) {
  std::string text;
  char group[8];
  for (int v : groups) {
    std::snprintf(group, sizeof group, "%03d", v);
    text += group;
  }
  return text;
}

// Each step's virtual key is mapped to a HID usage with the given display language, so the same
// text can decode to different step codes under different languages.
MacroRecord Decode(const std::string& text, int language = 1) {
  const MacVkAndText tables;
  return DecodeDatRecord(text, [&](uint8_t vk) { return tables.VirtualKeyToHidUsage(vk, language); });
}

TEST(DatRecord, FieldsDecodeFromThreeDigitGroups) {
  // Offsets used here: name units (UTF-16 little-endian) from byte 0, loop byte at 60, repeat
  // count low and high at 61 and 62, step count from 63, LED count at 73, YStepEn at 75,
  // datSpare[3] at 80, 8-byte steps from 81 and the LED table from 4081.
  std::vector<int> b(kDatRecordBytes, 0);
  b[0] = 'B';
  b[2] = 'u';
  b[4] = 0x2D;  // U+4E2D
  b[5] = 0x4E;
  b[60] = 0x0D;
  // 0x2C + 0x01 * 256 = 300.
  b[61] = 0x2C;  // repeat count 300
  b[62] = 0x01;
  b[63] = 2;
  b[73] = 1;
  b[75] = 7;
  b[80] = 9;
  // Step 0: key A (virtual key 65) down, 1000 ms. Step 1: a move with distances 300 and 2.
  b[81] = 1, b[82] = 65, b[87] = 232, b[88] = 3;
  // Step 1 starts 8 bytes later at 89; code 246 at offset 1 decodes to StepMove, its first extra
  // value is 0x2C + 1 * 256 = 300 at offsets 2 and 3, its second is 2 at offset 4, and its delay
  // is 20 at offset 6.
  b[89] = 3, b[90] = 246, b[91] = 0x2C, b[92] = 1, b[93] = 2, b[95] = 20;
  // The LED table follows the 500 steps (81 + 500 * 8 = 4081); byte 4420 is 339 bytes into it,
  // which the check below reads as row 4, column 67, that is 4 * 68 + 67.
  b[4081] = 0x5A;
  b[4420] = 0xA5;
  const MacroRecord r = Decode(DatText(b));
  EXPECT_EQ(std::u16string(r.macName.data(), 3), u"Bu\u4E2D");
  EXPECT_EQ(r.macName[3], 0);
  EXPECT_EQ(r.rptType, 0x0D);
  EXPECT_EQ(r.macRpt, 300);
  EXPECT_EQ(r.num, 2);
  EXPECT_EQ(r.numLed, 1);
  EXPECT_EQ(r.YStepEn, 7);
  EXPECT_EQ(r.datSpare[3], 9);
  EXPECT_EQ(r.macVal[0], 4);
  EXPECT_EQ(r.macSta[0], 1);
  EXPECT_EQ(r.macDly[0], 1000u);
  EXPECT_EQ(r.macVal[1], StepMove);
  EXPECT_EQ(r.extVal[1], (MacroExtra{300, 2}));
  EXPECT_EQ(r.macDly[1], 20u);
  EXPECT_EQ(r.LedStepTable[0][0], 0x5A);
  EXPECT_EQ(r.LedStepTable[4][67], 0xA5);
  // No byte of the aux table was set, so it must decode as all zero.
  EXPECT_EQ(r.AuxStepTable, (std::array<uint8_t, 414>{}));
}

// Each case is 60 zero groups for the name (180 '0' characters) followed by groups from byte 60;
// the loop byte keeps the low 8 bits of its group, and the repeat count is low + high * 256 taken
// before narrowing to 16 bits.
TEST(DatRecord, GroupValuesAreTakenAsTheCLibraryReadsThem) {
  struct Case {
    const char* what;
    std::string text;  // groups from byte 60 (loop byte) on
    uint8_t loopByte;
    uint16_t repeat;
  };
  // Worked: "-01-01000" gives loop 255 and repeat -1 + 0 * 256 = -1, stored as 65535; "  5 +1  1"
  // splits as "  5", " +1", "  1", so blanks and a sign are accepted and repeat is 1 + 1 * 256; in
  // "1x2abc002" the letter ends "1x2" at 1 and "abc" reads 0, giving repeat 2 * 256; "009" ends
  // before the repeat bytes, leaving 0; in the last case groups are counted in characters, so the
  // two non-ASCII characters and '1' form one group that reads 0.
  const std::vector<Case> cases = {
      {"256 in a byte field", "256001000", 0, 1},
      {"negative groups", "-01-01000", 255, 65535},
      {"blanks and a sign", "  5 +1  1", 5, 1 + 256},
      {"letters stop the number", "1x2abc002", 1, 512},
      {"text ends inside the header", "009", 9, 0},
      {"a non-ASCII character is one character of its group", "\u00e9\u4e2d1001000", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MacroRecord r = Decode(std::string(180, '0') + c.text);
    EXPECT_EQ(r.rptType, c.loopByte);
    EXPECT_EQ(r.macRpt, c.repeat);
  }
}

TEST(DatRecord, AShortTextGivesNameAndHeaderAndNoSteps) {
  // 81 bytes cover the name and header, and the extra "001" is only the state byte of step 0, so
  // every other step field stays zero although the header claims four steps.
  std::vector<int> b(81, 0);
  b[0] = 'X';
  b[63] = 4;
  const MacroRecord r = Decode(DatText(b) + "001");  // one group of step 0 and nothing more
  EXPECT_EQ(r.macName[0], u'X');
  EXPECT_EQ(r.num, 4);
  EXPECT_EQ(r.macSta[0], 1);
  EXPECT_EQ(r.macVal[0], 0);
  EXPECT_EQ(r.macDly[3], 0u);
}

TEST(DatRecord, StepCodesFollowTheDisplayLanguagesKeyboardTable) {
  // Steps 0, 1 and 2 carry virtual keys 81, 65 and 240 at bytes 82, 90 and 98; the two languages
  // map 81 and 65 to swapped usages, while 240 decodes to StepLeftButton in both.
  std::vector<int> b(kDatRecordBytes, 0);
  b[63] = 3;
  b[82] = 81, b[90] = 65, b[98] = 240;
  const MacroRecord english = Decode(DatText(b), 1);
  const MacroRecord french = Decode(DatText(b), 2);
  EXPECT_EQ((std::vector<int>{english.macVal[0], english.macVal[1], english.macVal[2]}),
            (std::vector<int>{20, 4, StepLeftButton}));
  EXPECT_EQ((std::vector<int>{french.macVal[0], french.macVal[1], french.macVal[2]}),
            (std::vector<int>{4, 20, StepLeftButton}));
}

TEST(DatRecord, CountsBeyondTheRecordAreClamped) {
  std::vector<int> b(kDatRecordBytes, 0);
  // 999 steps, 9 LED rows and an aux count of 200 at byte 74 all exceed the record's arrays and
  // clamp to 500, 5 and 6.
  b[63] = 0xE7, b[64] = 0x03;  // 999 steps
  b[73] = 9;
  b[74] = 200;
  const MacroRecord r = Decode(DatText(b));
  EXPECT_EQ(r.num, 500);
  EXPECT_EQ(r.numLed, 5);
  EXPECT_EQ(r.numAux, 6);
}

// --- Import and export through the store ---

void WriteDat(const fs::path& path, const std::string& init, const std::string& macros) {
  // Writes the [Init] and [Macros] sections the ".dat" reader consults; a failed ASSERT_TRUE in
  // this void helper ends only the helper, not the calling test.
  ASSERT_TRUE(AtomicWriteFile(path, "[Init]\n" + init + "\n[Macros]\n" + macros + "\n"));
}

// Every harness starts with one group "Mine" holding one macro, so imports land beside an existing
// group and can meet its name.
struct ExchangeHarness : DocumentHarness {
  ExchangeHarness() {
    store.NewGroup(-1, u"Mine");
    store.NewMacro(0, -1, u"Mine Macro");
  }
  // The dialog answer is queued first because ImportGroup takes its path and filter from the file
  // dialog; filter 1 picks the ".dat" reader and 0 the group-file reader, and position is the
  // index the new group takes.
  bool Import(const fs::path& path, int filterIndex, int position = 1) {
    dialogs.answers.push_back(FileDialogResult{path, filterIndex});
    return store.ImportGroup(position, nullptr);
  }
  bool Export(int group, const fs::path& path) {
    dialogs.answers.push_back(FileDialogResult{path, 0});
    return store.ExportGroup(group, nullptr);
  }
  // True only when exactly one box was shown and it is the modeless "Import failed" error with an
  // OK button.
  bool ErrorShown() const {
    return boxes.shown.size() == 1 && boxes.shown[0].kind == FakeMessageBoxes::Shown::Kind::Modeless &&
           boxes.shown[0].title == "Error" && boxes.shown[0].text == "Import failed" &&
           boxes.shown[0].cancelText == "OK";
  }
  std::vector<std::u16string> GroupNames() const {
    std::vector<std::u16string> names;
    for (const auto& g : store.Groups()) names.push_back(g.name);
    return names;
  }
};

// The group name is the file name without its last extension, so "keys.dat.txt" gives "keys.dat";
// position 0 puts the new group before "Mine".
TEST(MacroImport, DatFileBecomesANewGroupNamedAfterTheFile) {
  struct Case {
    const char* fileName;
    std::u16string groupName;
  };
  for (const Case& c : {Case{"sample.dat", u"sample"}, Case{"keys.dat.txt", u"keys.dat"}}) {
    SCOPED_TRACE(c.fileName);
    ExchangeHarness h;
    const fs::path file = h.folder.Root() / c.fileName;
    fs::copy_file(test::FixturePath("sample.dat"), file);
    ASSERT_TRUE(h.Import(file, 1, 0));

    EXPECT_EQ(h.GroupNames(), (std::vector<std::u16string>{c.groupName, u"Mine"}));
    const MacroGroup& group = h.store.Groups()[0];
    ASSERT_EQ(group.macros.size(), 2u);
    EXPECT_EQ(group.macros[0].name, u"Burst");
    EXPECT_EQ(group.macros[1].name, u"Spiral");
    EXPECT_NE(group.macros[0].guid, group.macros[1].guid);
    const MacroRecord& burst = group.macros[0].body;
    EXPECT_EQ(burst.num, 6);
    EXPECT_EQ(burst.rptType, 1);
    EXPECT_EQ((std::vector<int>(burst.macVal.begin(), burst.macVal.begin() + 6)),
              (std::vector<int>{4, 4, StepLeftButton, StepLeftButton, StepDpi, StepLed}));
    EXPECT_EQ(burst.macDly[1], 1000u);
    EXPECT_EQ(burst.extVal[4].x, 3);
    EXPECT_EQ(group.macros[1].body.extVal[0], (MacroExtra{5, 7}));
    EXPECT_EQ(group.macros[1].body.macDly[0], 300u);
    // The LED side table is kept in the store's imported records, not in the macro body.
    EXPECT_EQ(h.store.ImportedRecords()[0].LedStepTable[0][0], 0x5A);
    EXPECT_FALSE(h.store.Locked());
    // Two groups in the saved document show the import was written out without a separate save.
    EXPECT_EQ(h.SavedDocument()["MacroGrpInfo"].size(), 2u);
    EXPECT_TRUE(h.boxes.shown.empty());
  }
}

// Only DAT_VER=3 is accepted, and a ".dat" file chosen with the group-file filter is read as a
// group file and fails; a record count of zero or below still imports, giving an empty group named
// after the file.
TEST(MacroImport, DatFilesThatMakeNoOrAnEmptyGroup) {
  struct Case {
    const char* what;
    std::string init;
    std::string macros;
    int filterIndex;
    bool imported;
  };
  const std::vector<Case> cases = {
      {"version 2", "DAT_VER=2", "macroNum=1\n0=001", 1, false},
      {"no version", "", "macroNum=1\n0=001", 1, false},
      {"no records", "DAT_VER=3", "macroNum=0", 1, true},
      {"negative record count", "DAT_VER=3", "macroNum=-3\n0=001", 1, true},
      {"chosen with the first filter", "DAT_VER=3", "macroNum=1\n0=001", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeHarness h;
    const fs::path file = h.folder.Root() / "empty.dat";
    WriteDat(file, c.init, c.macros);
    const auto before = ReadWholeFile(h.folder.Document());
    EXPECT_EQ(h.Import(file, c.filterIndex), c.imported);
    if (c.imported) {
      EXPECT_EQ(h.GroupNames(), (std::vector<std::u16string>{u"Mine", u"empty"}));
      EXPECT_TRUE(h.store.Groups()[1].macros.empty());
      EXPECT_TRUE(h.boxes.shown.empty());
    } else {
      EXPECT_TRUE(h.ErrorShown());
      // A failed import must leave the saved document exactly as it was.
      EXPECT_EQ(ReadWholeFile(h.folder.Document()), before);
      EXPECT_EQ(h.GroupNames(), std::vector<std::u16string>{u"Mine"});
    }
  }
}

// A record whose name is the one letter given.
std::string NamedRecord(char letter) {
  std::vector<int> b(kDatRecordBytes, 0);
  b[0] = letter;
  return DatText(b);
}

// Records are found by the keys "0" up to the claimed count minus one, matched as exact text, so
// "00" and "+1" are not keys 0 and 1, "2" lies beyond a count of 2, and missing keys are skipped;
// found records keep key order, not file order.
TEST(MacroImport, DatFilesImportTheRecordsTheyHoldWhateverCountTheyClaim) {
  struct Case {
    const char* what;
    std::string macros;
    std::vector<std::u16string> names;
  };
  const std::string a = NamedRecord('A'), b = NamedRecord('B'), c = NamedRecord('C');
  const Case cases[] = {
      {"32767 claimed, none held", "macroNum=32767", {}},
      {"32767 claimed, three held", "macroNum=32767\n0=" + a + "\n1=" + b + "\n2=" + c, {u"A", u"B", u"C"}},
      {"held out of order and with gaps", "macroNum=9\n8=" + c + "\n0=" + a + "\n5=" + b, {u"A", u"B", u"C"}},
      {"keys a number does not print as, and beyond the count",
       "macroNum=2\n00=" + b + "\n+1=" + b + "\n2=" + b + "\n1=" + a,
       {u"A"}},
      {"the first of duplicate keys, quotes dropped", "macroNum=1\n0=\"" + a + "\"\n0=" + b, {u"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeHarness h;
    const fs::path file = h.folder.Root() / "claims.dat";
    WriteDat(file, "DAT_VER=3", c.macros);
    ASSERT_TRUE(h.Import(file, 1));
    ASSERT_EQ(h.GroupNames(), (std::vector<std::u16string>{u"Mine", u"claims"}));
    std::vector<std::u16string> names;
    for (const auto& macro : h.store.Groups()[1].macros) names.push_back(macro.name);
    EXPECT_EQ(names, c.names);
  }
}

// The two records of sample.dat and a [Macros] section of 200 records taking them in turn.
struct SampleRecordsInTurn {
  // The body runs after both members are initialized in declaration order, so the two records and
  // the "macroNum=200" line exist before the 200 key lines, alternating records by i % 2, are
  // appended.
  SampleRecordsInTurn() {
    for (int i = 0; i < 200; ++i) macros += "\n" + std::to_string(i) + "=" + records[i % 2];
  }
  const std::string records[2] = {IniReadString(test::FixturePath("sample.dat"), "Macros", "0"),
                                  IniReadString(test::FixturePath("sample.dat"), "Macros", "1")};
  std::string macros = "macroNum=200";
};

// ParseDatFile must open the file once for all 200 keys, as the open counter shows, and each
// imported record must equal a direct Decode of its text.
TEST(MacroImport, ADatFileOfManyRecordsIsReadOnceAndImportsEveryRecord) {
  const SampleRecordsInTurn dat;
  DocumentHarness h;
  const fs::path file = h.folder.Root() / "many.dat";
  WriteDat(file, "DAT_VER=3", dat.macros);

  const auto opened = ReadWholeFileOpenCount();
  h.store.ParseDatFile(file);
  EXPECT_EQ(ReadWholeFileOpenCount() - opened, 1u);
  ASSERT_EQ(h.store.ImportedRecords().size(), 200u);
  const MacroRecord decoded[] = {Decode(dat.records[0]), Decode(dat.records[1])};
  for (int i = 0; i < 200; ++i) EXPECT_EQ(h.store.ImportedRecords()[i], decoded[i % 2]) << i;
}

TEST(MacroImport, AGroupImportedFromADatFileIsWhatTheSavedDocumentReadsBackAs) {
  const SampleRecordsInTurn dat;
  ExchangeHarness h;
  const fs::path file = h.folder.Root() / "many.dat";
  WriteDat(file, "DAT_VER=3", dat.macros);
  ASSERT_TRUE(h.Import(file, 1, 0));

  const std::vector<MacroGroup> imported = h.store.Groups();
  ASSERT_EQ(imported.size(), 2u);
  ASSERT_EQ(imported[0].macros.size(), 200u);
  const MacroRecord decoded[] = {Decode(dat.records[0]), Decode(dat.records[1])};
  for (int i = 0; i < 200; ++i) {
    // The document keeps a record's header and steps (its side tables stay in the ".dat" file).
    const MacroRecord& body = imported[0].macros[i].body;
    EXPECT_EQ(body.num, decoded[i % 2].num) << i;
    EXPECT_EQ(body.macVal, decoded[i % 2].macVal) << i;
    EXPECT_EQ(body.extVal, decoded[i % 2].extVal) << i;
    EXPECT_EQ(body.macDly, decoded[i % 2].macDly) << i;
  }
  // The last imported macro becomes the current one.
  EXPECT_EQ(h.store.CurrentMacro().guid, imported[0].macros.back().guid);
  // Reloading from disk must reproduce the groups held in memory, so the saved document and the
  // model agree.
  h.store.LoadConfig();
  EXPECT_EQ(h.store.Groups(), imported);
}

// A MacMd5 value equal to its own key text locks the store, and a file with a different value
// unlocks it; while locked, InsertStep fails without showing a box. Both imports go to position 1,
// so group 0 stays "Mine" with its one macro.
TEST(MacroImport, TheLockMarkerStopsStepInsertionUntilADatFileWithoutIt) {
  ExchangeHarness h;
  const fs::path locked = h.folder.Root() / "locked.dat";
  const fs::path open = h.folder.Root() / "open.dat";
  WriteDat(locked, "DAT_VER=3\nMacMd5=MacMd5", "macroNum=0");
  WriteDat(open, "DAT_VER=3\nMacMd5=1234", "macroNum=0");

  ASSERT_TRUE(h.Import(locked, 1));
  EXPECT_TRUE(h.store.Locked());
  h.store.SelectMacro(0, 0);
  EXPECT_FALSE(h.store.InsertStep(0, 0, 0, {4, "A", 1, 10}));
  EXPECT_EQ(h.store.Groups()[0].macros[0].body.num, 0);
  EXPECT_TRUE(h.boxes.shown.empty());

  ASSERT_TRUE(h.Import(open, 1));
  EXPECT_FALSE(h.store.Locked());
  h.store.SelectMacro(0, 0);
  EXPECT_TRUE(h.store.InsertStep(0, 0, 0, {4, "A", 1, 10}));
}

// An empty answer cancels: import then returns false, while export returns true both for a
// cancelled dialog and for an empty chosen path, writing nothing either way.
TEST(MacroImport, DialogsOfferTheExchangeFormats) {
  ExchangeHarness h;
  h.dialogs.answers.push_back(std::nullopt);
  EXPECT_FALSE(h.store.ImportGroup(0, nullptr));
  EXPECT_TRUE(h.Export(0, fs::path()));  // nothing chosen: nothing to write
  h.dialogs.answers.push_back(std::nullopt);
  EXPECT_TRUE(h.store.ExportGroup(0, nullptr));
  EXPECT_TRUE(h.boxes.shown.empty());

  ASSERT_EQ(h.dialogs.requests.size(), 3u);
  const FileDialogRequest& open = h.dialogs.requests[0];
  EXPECT_EQ(open.mode, FileDialogRequest::Mode::Open);
  ASSERT_EQ(open.filters.size(), 2u);
  EXPECT_EQ(open.filters[0].name, "Config Flie(*.Macro.Config)");
  EXPECT_EQ(open.filters[0].pattern, "*.Macro.Config");
  EXPECT_EQ(open.filters[1].name, "Dat File(*.dat)");
  EXPECT_EQ(open.filters[1].pattern, "*.dat");
  EXPECT_EQ(open.defaultExtension, "Config");
  const FileDialogRequest& save = h.dialogs.requests[1];
  EXPECT_EQ(save.mode, FileDialogRequest::Mode::Save);
  ASSERT_EQ(save.filters.size(), 1u);
  EXPECT_EQ(save.filters[0].pattern, "*.Macro.Config");
  EXPECT_EQ(save.defaultExtension, "Config");

  // A missing group file fails without an error box, unlike an existing file that cannot be read.
  EXPECT_FALSE(h.Import(h.folder.Root() / "missing.Macro.Config", 0));
  EXPECT_TRUE(h.boxes.shown.empty());
}

// Position 99 lies past the end and appends; the second copy finds "Shared Group" taken and
// becomes "Shared Group0". Each copy gets a fresh group GUID, keeps its macro GUIDs and bindings,
// and is saved with bEncrypt 0.
TEST(MacroImport, GroupFileKeepsItsMacrosAndGetsANewGroupGuidAndAFreeName) {
  ExchangeHarness h;
  h.store.NewGroup(0, u"Last");
  const fs::path file = test::FixturePath("sample.Macro.Config");
  const Json original = Json::parse(ReadWholeFile(file).value());

  const auto opened = ReadWholeFileOpenCount();
  ASSERT_TRUE(h.Import(file, 0, 1));
  ASSERT_TRUE(h.Import(file, 0, 99));
  EXPECT_EQ(ReadWholeFileOpenCount() - opened, 2u);  // the group file each time, never the document
  EXPECT_EQ(h.GroupNames(),
            (std::vector<std::u16string>{u"Mine", u"Shared Group", u"Last", u"Shared Group0"}));
  const std::vector<MacroGroup> shown = h.store.Groups();
  h.store.LoadConfig();
  EXPECT_EQ(h.store.Groups(), shown);
  const MacroGroup& imported = h.store.Groups()[1];
  EXPECT_NE(imported.guid, original["GrpGuid"]);
  EXPECT_NE(imported.guid, h.store.Groups()[3].guid);
  EXPECT_EQ(imported.macros[0].guid, original["MacroInfo"][0]["MacroGuid"]);
  EXPECT_EQ(imported.macros[0].boundKeyCount, 2);
  EXPECT_EQ(imported.macros[0].bindings.at(u"Mouse A").size(), 2u);

  const Json saved = h.SavedDocument()["MacroGrpInfo"][1];
  EXPECT_EQ(saved["bEncrypt"], 0);
  EXPECT_EQ(saved["Note"], original["Note"]);
  EXPECT_EQ(saved["MacroInfo"], original["MacroInfo"]);
}

TEST(MacroImport, GroupFilesThatCannotBeImported) {
  struct Case {
    const char* what;
    std::string content;
  };
  Json unreadableMacro = Json::parse(ReadWholeFile(test::FixturePath("sample.Macro.Config")).value());
  // Dropping macDly makes the first macro unreadable while the group object itself still parses.
  unreadableMacro["MacroInfo"][0]["macData"].erase("macDly");
  const std::vector<Case> cases = {
      {"no group name", R"({"GrpGuid": "X", "MacroInfo": []})"},
      {"not an object", R"([1, 2])"},
      {"not JSON", "[Init]\nDAT_VER=3"},
      {"name of the wrong kind", R"({"GrpName": "Text"})"},
      // The loader would stop at such a group and hide every group behind it.
      {"a macro the loader cannot read", unreadableMacro.dump()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeHarness h;
    h.store.NewGroup(0, u"Last");
    const fs::path file = h.folder.Root() / "bad.Macro.Config";
    ASSERT_TRUE(AtomicWriteFile(file, c.content));
    const auto before = ReadWholeFile(h.folder.Document());
    EXPECT_FALSE(h.Import(file, 0, 1));
    EXPECT_TRUE(h.ErrorShown());
    EXPECT_EQ(ReadWholeFile(h.folder.Document()), before);
    EXPECT_EQ(h.GroupNames(), (std::vector<std::u16string>{u"Mine", u"Last"}));
  }
}

// RebuildDocument and SaveConfig run before export so the saved document holds the binding; export
// writes every macro with BindKeys 0 and no BindKeysInfo, while the saved document keeps its count
// of 1.
TEST(MacroExport, BindingsAreClearedInTheFileOnlyAndMacroGuidsSurviveTheRoundTrip) {
  ExchangeHarness h;
  h.store.NewMacro(0, 0, u"Second");
  MacroItem& bound = h.store.Groups()[0].macros[0];
  bound.boundKeyCount = 1;
  bound.bindings[u"Mouse A"] = {{"MouseProfile1", "Left Click"}};
  h.store.RebuildDocument();
  ASSERT_TRUE(h.store.SaveConfig());
  const fs::path file = h.folder.Root() / "out.Macro.Config";

  ASSERT_TRUE(h.Export(0, file));
  const Json exported = Json::parse(ReadWholeFile(file).value());
  for (const Json& macro : exported["MacroInfo"]) {
    EXPECT_EQ(macro["BindKeys"], 0);
    EXPECT_FALSE(macro.contains("BindKeysInfo"));
  }
  EXPECT_EQ(h.SavedDocument()["MacroGrpInfo"][0]["MacroInfo"][0]["BindKeys"], 1);

  // Importing the export gives "Mine0" because "Mine" is taken, with a new group GUID, the same
  // macro GUIDs and no bindings.
  ASSERT_TRUE(h.Import(file, 0, 1));
  const MacroGroup& original = h.store.Groups()[0];
  const MacroGroup& copy = h.store.Groups()[1];
  EXPECT_EQ(copy.name, u"Mine0");
  EXPECT_NE(copy.guid, original.guid);
  ASSERT_EQ(copy.macros.size(), 2u);
  for (size_t m = 0; m < 2; ++m) EXPECT_EQ(copy.macros[m].guid, original.macros[m].guid);
  EXPECT_TRUE(copy.macros[0].bindings.empty());
  EXPECT_EQ(original.macros[0].boundKeyCount, 1);
}

// A group with no macros exports MacroInfo as null; a missing folder and a group index past the
// end both make export return false.
TEST(MacroExport, GroupWithoutMacrosAndFilesThatCannotBeWritten) {
  ExchangeHarness h;
  h.store.NewGroup(0, u"Empty");
  const fs::path file = h.folder.Root() / "empty.Macro.Config";
  ASSERT_TRUE(h.Export(1, file));
  EXPECT_TRUE(Json::parse(ReadWholeFile(file).value())["MacroInfo"].is_null());

  EXPECT_FALSE(h.Export(0, h.folder.Root() / "no-such-folder" / "x.Macro.Config"));
  EXPECT_FALSE(h.Export(7, file));
}

// Whatever a file claims, the macro that reaches the model fits the record, and editing it
// stays inside the record's arrays and tables.
TEST(MacroReaders, OversizedCountsAndSideTableIndexesFromEveryReader) {
  // Two LED steps whose first extra values, 40 and 41, serve as side-table indexes, under counts
  // of 900 steps and 9 LED rows.
  Json macro = {{"MacroGuid", "M-1"}, {"MacroName", UnitArrayJson(u"Big")}};
  macro["macData"] = MacDataJson(MacroRecord{});
  macro["macData"]["num"] = 900;
  macro["macData"]["numLed"] = 9;
  macro["macData"]["macVal"][0] = MacroStepCode::StepLed;
  macro["macData"]["macVal"][1] = MacroStepCode::StepLed;
  macro["macData"]["extVal"][0] = {40, 0};
  macro["macData"]["extVal"][1] = {41, 0};
  const Json group = {
      {"GrpGuid", "G-1"}, {"GrpName", UnitArrayJson(u"Big")}, {"MacroInfo", Json::array({macro})}};
  std::vector<int> dat(kDatRecordBytes, 0);
  // 0x84 + 0x03 * 256 = 900; bytes 82 and 90 hold the codes of steps 0 and 1, and bytes 83 and 91
  // their first extra values, 40 and 41, as in the JSON form.
  dat[63] = 0x84, dat[64] = 0x03;  // 900 steps
  dat[73] = 9;
  dat[74] = 9;
  dat[82] = 249, dat[83] = 40;
  dat[90] = 249, dat[91] = 41;

  enum class Reader { Document, GroupFile, DatFile };
  for (Reader reader : {Reader::Document, Reader::GroupFile, Reader::DatFile}) {
    SCOPED_TRACE(static_cast<int>(reader));
    ExchangeHarness h;
    // The GroupFile case also writes "Big.dat" but imports it with filter 0, so it is read as
    // JSON; the DatFile case takes its group name "Big" from the file name.
    const fs::path file = h.folder.Root() / "Big.dat";
    switch (reader) {
      case Reader::Document:
        h.WriteDocument(Json{{"MacroGrpInfo", Json::array({group})}});
        h.store.LoadConfig();
        break;
      case Reader::GroupFile:
        ASSERT_TRUE(AtomicWriteFile(file, group.dump()));
        ASSERT_TRUE(h.Import(file, 0, 0));
        break;
      case Reader::DatFile:
        WriteDat(file, "DAT_VER=3", "macroNum=1\n0=" + DatText(dat));
        ASSERT_TRUE(h.Import(file, 1, 0));
        break;
    }
    ASSERT_EQ(h.store.Groups()[0].name, u"Big");
    const MacroRecord& loaded = h.store.SelectMacro(0, 0).body;
    EXPECT_EQ(loaded.num, 500);
    EXPECT_EQ(loaded.numLed, 5);
    EXPECT_LE(loaded.numAux, 6);

    // Deleting step 0, an LED step, drops the LED count by one and lowers the later LED step's
    // side-table index from 41 to 40.
    ASSERT_TRUE(h.store.DeleteStep(0, 0, 0));
    const MacroRecord& edited = h.store.Groups()[0].macros[0].body;
    EXPECT_EQ(edited.num, 499);
    EXPECT_EQ(edited.numLed, 4);
    EXPECT_EQ(edited.extVal[0].x, 40);  // lowered from 41; its missing entry is not touched
    EXPECT_EQ(edited.LedStepTable, MacroRecord{}.LedStepTable);
    // With 499 steps one insert still fits at the end; the record is then full at 500, so the next
    // insert fails.
    EXPECT_TRUE(h.store.InsertStep(0, 0, 499, {4, "A", 1, 10}));
    EXPECT_FALSE(h.store.InsertStep(0, 0, 0, {4, "A", 1, 10}));
  }
}

}  // namespace
}  // namespace mousecfg
