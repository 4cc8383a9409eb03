#include "config/files/mouse_config_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/config_test_support.h"
#include "config/record/mouse_config_record.h"
#include "platform/fs/file_sink.h"
#include "platform/fs/json_file.h"

namespace mousecfg {
namespace {

using testing_support::SampleConfigDocument;
using testing_support::SampleConfigText;
using testing_support::SampleDeviceFolder;
using testing_support::WriteConfig;

MouseConfigRecord SampleRecord() {
  MouseConfigRecord record;
  EXPECT_TRUE(record.FromJson(SampleConfigDocument()));
  return record;
}

// A record that already holds a configuration different from the sample everywhere a test
// looks, so what a partial file leaves untouched can be told from what it read.
MouseConfigRecord PreviousRecord() {
  MouseConfigRecord record = SampleRecord();
  record.ver = 42;
  record.curporfile = 2;
  for (auto& profile : record.dpiProfiles) {
    profile.firevalue = 77;
    for (auto& level : profile.levels) level.gear = 99;
  }
  for (auto& modes : record.ledModes) {
    for (auto& mode : modes) {
      mode.brightnessvalue = 2;
      for (auto& slot : mode.colours) slot.colour = 0x12345678;
    }
  }
  return record;
}

int Code(const MouseConfigRecord& r, int map, int button) {
  return r.keyMaps.at(map).at(KeyButtonName(button)).functionCode;
}

TEST(MouseConfigFile, SampleFilesSurviveLoadAndSaveByteForByte) {
  for (const char* name : {kMouseConfigFileName, kResetMouseConfigFileName}) {
    SCOPED_TRACE(name);
    const std::string original = SampleConfigText(name);
    MouseConfigRecord record;
    EXPECT_TRUE(record.FromJson(Json::parse(original)));
    TempDeviceFolder temp;
    record.Save(temp.Path() / "out.json");
    EXPECT_EQ(ReadWholeFile(temp.Path() / "out.json").value_or(""), original);
  }
}

TEST(MouseConfigFile, SaveAndLoadGiveBackEveryStoredField) {
  MouseConfigRecord record;
  record.keyMaps.assign(kKeyMapCount, FreshKeyMap());
  int n = 0;
  for (auto& map : record.keyMaps) {
    for (auto& [name, entry] : map) {
      entry.functionCode = 260 + n++;
      entry.grpGuid = "GROUP-" + std::to_string(n);
      entry.macGuid = "MACRO-" + std::to_string(n);
    }
  }
  for (int p = 0; p < kProfileCount; ++p) {
    record.dpiProfiles[p] = {{}, 10 + p, p, 7 - p};
    for (int j = 0; j < kDpiLevelCount; ++j)
      record.dpiProfiles[p].levels.push_back({j % 2, 10 * p + j + 1, 0xFF000000u + 0x10101u * j});
    for (int m = 0; m < kLedModeCount; ++m) {
      record.ledModes[p][m] = {m == 0 ? 13 - p : -m, 1 + m % 5, 5 - m % 5, m % 4, {}};
      for (int j = 0; j < kLedColourCount; ++j)
        record.ledModes[p][m].colours.push_back({(j + m) % 2, 0x80000000u | (m << 8) | j});
    }
  }
  record.dpiProfiles[1].levels[3].gear = 0;
  record.ver = 7;
  record.curporfile = 1;

  TempDeviceFolder temp;
  const fs::path device = temp.Path() / "Dev";
  fs::create_directories(device / "Config");
  record.Save(DeviceConfigFile(device, kMouseConfigFileName));
  MouseConfigRecord loaded;
  loaded.Load(device);

  MouseConfigRecord expected = record;
  expected.keyMapTemplate = FreshKeyMap();
  expected.dpiProfiles[1].levels[3].gear = 1;
  EXPECT_EQ(loaded, expected);

  const Json written = Json::parse(*ReadWholeFile(device / "Config/MouseConfig.json"));
  const Json& level3 = written["mouseconfig"]["mouseadv"][1]["ctrl_MouseAdv_Dpi3"];
  EXPECT_EQ(level3, Json::parse("[1, 1, 4278387459]"));  // gear 0 stored as 1, colour unsigned
  EXPECT_EQ(written["mouseconfig"]["mousekey"]["btn_MouseKey_Click0"].size(), 4u);
}

struct FromJsonCase {
  const char* name;
  std::function<void(Json& config)> change;  // applied to "mouseconfig" of the sample
  bool complete;
  std::function<void(const MouseConfigRecord& r)> check;
};

TEST(MouseConfigFile, FromJsonReadsWhatTheFileGivesAndCompletesProfiles) {
  const MouseConfigRecord sample = SampleRecord();
  const MouseConfigRecord previous = PreviousRecord();
  const std::vector<FromJsonCase> cases = {
      {"a text among the codes unbinds only that button",
       [](Json& c) { c["mousekey"]["btn_MouseKey_Click3"] = Json::parse(R"([1, "x", 5])"); }, true,
       [&](const MouseConfigRecord& r) {
         EXPECT_EQ(Code(r, 0, 3), 1);
         EXPECT_EQ(Code(r, 1, 3), 0);
         EXPECT_EQ(Code(r, 2, 3), 5);
         EXPECT_EQ(Code(r, 3, 3), 0);
         EXPECT_EQ(r.dpiProfiles, sample.dpiProfiles);
       }},
      {"unknown button names are ignored, codes beyond four maps too",
       [](Json& c) {
         c["mousekey"]["btn_MouseKey_Click20"] = {9, 9, 9, 9};
         c["mousekey"]["other"] = {9, 9, 9, 9};
         c["mousekey"]["btn_MouseKey_Click5"] = {1, 2, 3, 4, 5, 6};
       },
       true,
       [&](const MouseConfigRecord& r) {
         EXPECT_EQ(r.keyMaps.size(), 4u);
         for (const auto& map : r.keyMaps) EXPECT_EQ(map.size(), 20u);
         for (int i = 0; i < 4; ++i) EXPECT_EQ(Code(r, i, 5), i + 1);
         EXPECT_EQ(Code(r, 0, 0), Code(sample, 0, 0));
       }},
      {"a button holding a plain number stops the reading",
       [](Json& c) { c["mousekey"]["btn_MouseKey_Click3"] = 7; }, false,
       [&](const MouseConfigRecord& r) {
         EXPECT_EQ(Code(r, 0, 2), Code(sample, 0, 2));  // "...Click2" sorts before "...Click3"
         EXPECT_EQ(Code(r, 0, 4), 0);                   // not read, so unbound
         EXPECT_EQ(r.ver, 42);
         EXPECT_EQ(r.dpiProfiles[0].firevalue, 77);
       }},
      {"current profile 3 reads as 0", [](Json& c) { c["mousemain"]["curporfile"] = 3; }, true,
       [](const MouseConfigRecord& r) { EXPECT_EQ(r.curporfile, 0); }},
      {"current profile as an array reads its last element",
       [](Json& c) {
         c["mousemain"]["curporfile"] = {1, 2};
       },
       true, [](const MouseConfigRecord& r) { EXPECT_EQ(r.curporfile, 2); }},
      {"scalars as arrays or objects read their last element; ver is kept as read",
       [](Json& c) {
         c["mouseadv"][0]["firevalue"] = {3, 4};
         c["mouseadv"][1]["firevalue"] = Json::parse(R"({"b": 6, "a": 8})");
         c["mousemain"]["ver"] = 7;
       },
       true,
       [](const MouseConfigRecord& r) {
         EXPECT_EQ(r.dpiProfiles[0].firevalue, 4);
         EXPECT_EQ(r.dpiProfiles[1].firevalue, 6);
         EXPECT_EQ(r.ver, 7);
       }},
      {"an empty array in place of a scalar stops the reading",
       [](Json& c) { c["mouseadv"][1]["rateusbvalue"] = Json::array(); }, false,
       [&](const MouseConfigRecord& r) {
         EXPECT_EQ(r.dpiProfiles[0], sample.dpiProfiles[0]);
         EXPECT_EQ(r.dpiProfiles[1].levels, previous.dpiProfiles[1].levels);
         EXPECT_EQ(r.ver, 42);
       }},
      {"a fourth DPI profile is ignored",
       [](Json& c) {
         Json extra = c["mouseadv"][0];
         extra["firevalue"] = 5;
         c["mouseadv"].push_back(extra);
       },
       true, [&](const MouseConfigRecord& r) { EXPECT_EQ(r.dpiProfiles, sample.dpiProfiles); }},
      {"with two DPI profiles the third keeps what it had", [](Json& c) { c["mouseadv"].erase(2); }, true,
       [&](const MouseConfigRecord& r) {
         EXPECT_EQ(r.dpiProfiles[1], sample.dpiProfiles[1]);
         EXPECT_EQ(r.dpiProfiles[2], previous.dpiProfiles[2]);
       }},
      {"a missing level stops the reading and the profile is completed with disabled levels",
       [](Json& c) { c["mouseadv"][0].erase("ctrl_MouseAdv_Dpi5"); }, false,
       [&](const MouseConfigRecord& r) {
         const auto& levels = r.dpiProfiles[0].levels;
         ASSERT_EQ(levels.size(), 8u);
         for (int j = 0; j < 5; ++j) EXPECT_EQ(levels[j], sample.dpiProfiles[0].levels[j]);
         for (int j = 5; j < 8; ++j) EXPECT_EQ(levels[j], (DpiLevel{0, 1, 0}));
         EXPECT_EQ(r.dpiProfiles[1], previous.dpiProfiles[1]);
         EXPECT_EQ(r.dpiProfiles[2], previous.dpiProfiles[2]);
         EXPECT_EQ(r.ledModes, previous.ledModes);
         EXPECT_EQ(r.ver, 42);
         EXPECT_EQ(r.curporfile, 2);
         EXPECT_EQ(r.keyMaps, sample.keyMaps);
       }},
      {"a lighting mode short of colour slots is completed with disabled slots",
       [](Json& c) { c["mouseled"][1][4].erase("ctrl_MouseLed_Col6"); }, false,
       [&](const MouseConfigRecord& r) {
         const auto& colours = r.ledModes[1][4].colours;
         ASSERT_EQ(colours.size(), 7u);
         EXPECT_EQ(colours[5], sample.ledModes[1][4].colours[5]);
         EXPECT_EQ(colours[6], (LedColorSlot{0, 0}));
         EXPECT_EQ(r.ledModes[1][3], sample.ledModes[1][3]);
         EXPECT_EQ(r.ledModes[1][5], previous.ledModes[1][5]);
       }},
      {"a lighting profile of thirteen modes stops at the fourteenth, whose colours go",
       [](Json& c) { c["mouseled"][1].erase(13); }, false,
       [&](const MouseConfigRecord& r) {
         EXPECT_EQ(r.ledModes[1][12], sample.ledModes[1][12]);
         EXPECT_EQ(r.ledModes[1][13].colours, std::vector<LedColorSlot>(7, LedColorSlot{0, 0}));
         EXPECT_EQ(r.ledModes[1][13].brightnessvalue, 2);
         EXPECT_EQ(r.ledModes[2], previous.ledModes[2]);
         EXPECT_EQ(r.ver, 42);
       }},
      {"a current DPI level or lighting mode out of range reads as 0",
       [](Json& c) {
         c["mouseadv"][0]["cruseldpi"] = 8;
         c["mouseadv"][1]["cruseldpi"] = -1;
         c["mouseled"][2][0]["curselmode"] = 14;
         c["mouseled"][2][3]["curselmode"] = 14;  // not a current mode: kept
       },
       true,
       [](const MouseConfigRecord& r) {
         EXPECT_EQ(r.dpiProfiles[0].cruseldpi, 0);
         EXPECT_EQ(r.dpiProfiles[1].cruseldpi, 0);
         EXPECT_EQ(r.ledModes[2][0].curselmode, 0);
         EXPECT_EQ(r.ledModes[2][3].curselmode, 14);
       }},
      {"numbers: unsigned keeps 32 bits, beyond saturates, booleans and fractions accepted",
       [](Json& c) {
         c["mouseadv"][0]["ctrl_MouseAdv_Dpi0"] = Json::parse("[true, 2.9, 4294967295]");
         c["mouseadv"][0]["ctrl_MouseAdv_Dpi1"] = Json::parse("[false, -2.9, -1]");
         c["mouseadv"][0]["ctrl_MouseAdv_Dpi2"] = Json::parse("[1, 1e30, 18446744073709551615]");
         c["mouseadv"][0]["ctrl_MouseAdv_Dpi3"] = Json::parse("[1, -1e30, -99999999999]");
         c["mouseadv"][0]["firevalue"] = 3000000000u;
       },
       true,
       [](const MouseConfigRecord& r) {
         const auto& l = r.dpiProfiles[0].levels;
         EXPECT_EQ(l[0], (DpiLevel{1, 2, 0xFFFFFFFFu}));
         EXPECT_EQ(l[1], (DpiLevel{0, -2, 0xFFFFFFFFu}));
         EXPECT_EQ(l[2], (DpiLevel{1, -1, 0xFFFFFFFFu}));
         EXPECT_EQ(l[3], (DpiLevel{1, INT32_MIN, 0x80000000u}));
         EXPECT_EQ(r.dpiProfiles[0].firevalue, kFireValueMin) << "read as a negative number, then in range";
       }},
      {"values outside their ranges are brought into them",
       [](Json& c) {
         c["mouseadv"][0]["rateusbvalue"] = -3;
         c["mouseadv"][1]["rateusbvalue"] = 4;
         c["mouseadv"][0]["firevalue"] = 0;
         c["mouseadv"][1]["firevalue"] = 300;
         c["mouseadv"][0]["ctrl_MouseAdv_Dpi4"][0] = 5;
         c["mouseled"][0][1]["brightnessvalue"] = 0;
         c["mouseled"][0][2]["brightnessvalue"] = 9;
         c["mouseled"][0][1]["frequencyvalue"] = -1;
         c["mouseled"][0][2]["frequencyvalue"] = 6;
         c["mouseled"][0][1]["directionsel"] = 4;
         c["mouseled"][0][1]["ctrl_MouseLed_Col3"][0] = -2;
       },
       true,
       [](const MouseConfigRecord& r) {
         EXPECT_EQ(r.dpiProfiles[0].rateusbvalue, 0);
         EXPECT_EQ(r.dpiProfiles[1].rateusbvalue, 0);
         EXPECT_EQ(r.dpiProfiles[0].firevalue, 2);
         EXPECT_EQ(r.dpiProfiles[1].firevalue, 255);
         EXPECT_EQ(r.dpiProfiles[0].levels[4].enabled, 1);
         EXPECT_EQ(r.ledModes[0][1].brightnessvalue, 1);
         EXPECT_EQ(r.ledModes[0][2].brightnessvalue, 5);
         EXPECT_EQ(r.ledModes[0][1].frequencyvalue, 1);
         EXPECT_EQ(r.ledModes[0][2].frequencyvalue, 5);
         EXPECT_EQ(r.ledModes[0][1].directionsel, 0);
         EXPECT_EQ(r.ledModes[0][1].colours[3].enabled, 1);
       }},
      {"a text where a level number belongs stops the reading",
       [](Json& c) { c["mouseadv"][2]["ctrl_MouseAdv_Dpi0"] = Json::parse(R"([1, "4", 0])"); }, false,
       [&](const MouseConfigRecord& r) {
         EXPECT_EQ(r.dpiProfiles[1], sample.dpiProfiles[1]);
         EXPECT_EQ(r.dpiProfiles[2].levels[0], (DpiLevel{0, 1, 0}));
         EXPECT_EQ(r.ledModes, previous.ledModes);
       }},
      {"macro GUIDs are read per key map; a GUID that is no text stops the reading",
       [](Json& c) {
         c["mousekeyMacro"]["btn_MouseKey_Click1"][2] = {{"grpGuid", "G"}, {"macGuid", "M"}};
         c["mousekeyMacro"]["btn_MouseKey_Click2"][0]["macGuid"] = 5;
       },
       false,
       [&](const MouseConfigRecord& r) {
         const KeyEntry& bound = r.keyMaps[2].at("btn_MouseKey_Click1");
         EXPECT_EQ(bound.grpGuid, "G");
         EXPECT_EQ(bound.macGuid, "M");
         EXPECT_EQ(r.dpiProfiles[0].firevalue, 77);
       }},
      {"without the main section the rest is read and ver and profile are kept",
       [](Json& c) { c.erase("mousemain"); }, false,
       [&](const MouseConfigRecord& r) {
         EXPECT_EQ(r.dpiProfiles, sample.dpiProfiles);
         EXPECT_EQ(r.ledModes, sample.ledModes);
         EXPECT_EQ(r.ver, 42);
         EXPECT_EQ(r.curporfile, 2);
       }},
      {"missing lists read as nothing; key maps are rebuilt unbound",
       [](Json& c) {
         c = {{"mousemain", c["mousemain"]}};
       },
       true,
       [&](const MouseConfigRecord& r) {
         EXPECT_EQ(r.keyMaps, std::vector<KeyMap>(4, FreshKeyMap()));
         EXPECT_EQ(r.dpiProfiles, previous.dpiProfiles);
         EXPECT_EQ(r.ver, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json document = SampleConfigDocument();
    c.change(document["mouseconfig"]);
    MouseConfigRecord record = previous;
    EXPECT_EQ(record.FromJson(document), c.complete);
    for (int p = 0; p < kProfileCount; ++p) {
      EXPECT_EQ(record.dpiProfiles[p].levels.size(), 8u);
      for (const auto& mode : record.ledModes[p]) EXPECT_EQ(mode.colours.size(), 7u);
    }
    c.check(record);
  }
}

TEST(MouseConfigFile, FirstLoadOfAPartialFileCompletesEveryProfile) {
  MouseConfigRecord record;
  EXPECT_FALSE(record.FromJson(Json::parse(R"({"mouseconfig": {"mouseadv": [
      {"cruseldpi": 2, "firevalue": 1, "rateusbvalue": 3, "ctrl_MouseAdv_Dpi0": [1, 4, 5]}]}})")));
  for (int p = 0; p < kProfileCount; ++p) {
    SCOPED_TRACE(p);
    ASSERT_EQ(record.dpiProfiles[p].levels.size(), 8u);
    for (const auto& mode : record.ledModes[p]) EXPECT_EQ(mode.colours.size(), 7u);
  }
  EXPECT_EQ(record.dpiProfiles[0].levels[0], (DpiLevel{1, 4, 5}));
  EXPECT_EQ(record.dpiProfiles[0].levels[1], (DpiLevel{0, 1, 0}));
  EXPECT_EQ(record.dpiProfiles[0].cruseldpi, 2);
}

TEST(MouseConfigFile, LoadLeavesTheRecordUnchangedWhenTheFileCannotBeRead) {
  const std::string sample = SampleConfigText();
  struct Case {
    const char* name;
    const char* fileName;  // nullptr: no file
    std::string text;
    bool loads;
  };
  const std::vector<Case> cases = {
      {"no file", nullptr, "", false},
      {"empty file", "MouseConfig.json", "", false},
      {"not JSON", "MouseConfig.json", "mouseconfig = 1", false},
      {"cut short", "MouseConfig.json", sample.substr(0, sample.size() / 2), false},
      {"file name in other case", "MOUSECONFIG.JSON", sample, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDeviceFolder temp;
    fs::create_directories(temp.Path() / "Config");
    if (c.fileName) WriteConfig(temp.Path(), c.text, c.fileName);
    MouseConfigRecord record = PreviousRecord();
    record.Load(temp.Path());
    EXPECT_EQ(record, c.loads ? SampleRecord() : PreviousRecord());
  }
}

TEST(MouseConfigFile, SaveWritesNothingForARecordThatNeverReadAConfiguration) {
  TempDeviceFolder temp;
  const fs::path file = temp.Path() / "MouseConfig.json";
  ASSERT_TRUE(AtomicWriteFile(file, "previous"));
  MouseConfigRecord empty;
  empty.Save(file);
  EXPECT_EQ(ReadWholeFile(file).value_or(""), "previous");
}

TEST(MouseConfigFile, SaveReplacesInvalidUtf8InsteadOfFailing) {
  MouseConfigRecord record = SampleRecord();
  record.keyMaps[1]["btn_MouseKey_Click4"].macGuid = "AB\xff";
  TempDeviceFolder temp;
  const fs::path file = temp.Path() / "MouseConfig.json";
  record.Save(file);
  MouseConfigRecord loaded;
  ASSERT_TRUE(loaded.FromJson(Json::parse(ReadWholeFile(file).value_or(""))));
  EXPECT_EQ(loaded.keyMaps[1].at("btn_MouseKey_Click4").macGuid, "AB\xef\xbf\xbd");
}

// The file is written piece by piece; its text must be what the library prints for ToJson's
// document, whatever the record holds.
TEST(MouseConfigFile, WrittenTextIsThePrintedDocumentForAnyRecord) {
  const std::vector<std::pair<const char*, std::function<void(MouseConfigRecord&)>>> cases = {
      {"sample", [](MouseConfigRecord&) {}},
      {"texts to escape",
       [](MouseConfigRecord& r) {
         r.keyMaps[0]["btn_MouseKey_Click0"].grpGuid = "quote \" back\\slash \t\n\x01 \x7f";
         r.keyMaps[2]["btn_MouseKey_Click3"].macGuid = "\xc3\xa9t\xc3\xa9 \xe2\x82\xac";
         r.keyMaps[3]["btn_MouseKey_Click5"].macGuid = "bad \xff\xfe utf-8 \xc3";
       }},
      {"buttons some maps lack",
       [](MouseConfigRecord& r) {
         r.keyMaps[0]["extra \"button\""].functionCode = 5;
         r.keyMaps[2].erase("btn_MouseKey_Click1");
         r.keyMaps.resize(2);
       }},
      {"short and odd values",
       [](MouseConfigRecord& r) {
         r.dpiProfiles[0].levels.resize(3);
         r.dpiProfiles[1].levels[0] = {-1, 0, 0xFFFFFFFFu};
         r.ledModes[2][5].colours.clear();
         r.ledModes[1][0].curselmode = -2147483647 - 1;
         r.ver = 2147483647;
       }},
      {"no key maps", [](MouseConfigRecord& r) { r.keyMaps.clear(); }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    MouseConfigRecord record = SampleRecord();
    change(record);
    StringSink sink;
    record.WriteJsonText(sink);
    EXPECT_EQ(sink.text, JsonFileText(record.ToJson()));
  }
}

}  // namespace
}  // namespace mousecfg
