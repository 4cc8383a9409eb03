#include "config/keys/key_function_texts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace mousecfg {
namespace {

using Texts = std::map<int, std::pair<std::string, std::string>>;

KeyFunctionTextTable Loaded(const char* json) {
  MouseConfigRecord record;
  record.functionTexts[99] = {"stale", "stale"};
  record.LoadFunctionTexts(nlohmann::json::parse(json));
  return record.functionTexts;
}

TEST(LoadFunctionTextsTest, ListTextIsElementOneCaptionElementThree) {
  struct Case {
    const char* name;
    const char* json;
    Texts texts;
  };
  const Case cases[] = {
      {"four elements", R"({"MouseFunctionText": {"5": ["a", "b", "c", "d"]}})", {{5, {"b", "d"}}}},
      {"further elements unused",
       R"({"MouseFunctionText": {"0": ["x", "Left", "y", "L", "z"]}, "Other": 1})",
       {{0, {"Left", "L"}}}},
      {"keys read like C integers",
       R"({"MouseFunctionText": {"12ab": ["", "t", "", "T"], "cd": ["", "u", "", "U"],
           "-3": ["", "v", "", "V"]}})",
       {{12, {"t", "T"}}, {0, {"u", "U"}}, {-3, {"v", "V"}}}},
      {"first member in key order wins",
       R"({"MouseFunctionText": {"10": ["", "ten", "", "10"], "010": ["", "oh-ten", "", "010"]}})",
       {{10, {"oh-ten", "010"}}}},
      {"UTF-8 texts pass through",
       R"({"MouseFunctionText": {"1": ["", "Linke Maustaste \u00e4", "", "\u5de6\u952e"]}})",
       {{1, {"Linke Maustaste \u00e4", "\u5de6\u952e"}}}},
      {"three elements end the reading",
       R"({"MouseFunctionText": {"5": ["", "five", "", "5"], "7": ["", "seven", ""],
           "9": ["", "nine", "", "9"]}})",
       {{5, {"five", "5"}}}},
      {"a text that is no text ends the reading",
       R"({"MouseFunctionText": {"1": ["", "one", "", "1"], "2": ["", 2, "", "2"],
           "3": ["", "three", "", "3"]}})",
       {{1, {"one", "1"}}}},
      {"a member that is no list ends the reading",
       R"({"MouseFunctionText": {"1": {"a": 1}, "2": ["", "two", "", "2"]}})",
       {}},
      {"no texts", R"({"Other": {}})", {}},
      {"texts not an object", R"({"MouseFunctionText": [["", "a", "", "b"]]})", {}},
      {"document not an object", R"([1, 2])", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Loaded(c.json), c.texts) << c.name;
}

TEST(KeyFunctionTextTest, UnlistedCodesAreUnknownKeys) {
  MouseConfigRecord record;
  record.LoadFunctionTexts(nlohmann::json::parse(
      R"({"MouseFunctionText": {"5": ["", "five", "", "5"],
                                    "7": ["", "seven", ""]}})"));
  EXPECT_EQ(record.GetKeyFunctionText(5), "5");
  EXPECT_EQ(record.GetKeyFunctionListText(5), "five");
  for (int code : {7, 6, -1, 120}) {
    EXPECT_EQ(record.GetKeyFunctionText(code), "Unknown Key") << code;
    EXPECT_EQ(record.GetKeyFunctionListText(code), "Unknown Key") << code;
  }
}

TEST(RefreshKeyEntryTextsTest, FixedFunctionsGetCaptionsAndEveryButtonItsDefault) {
  MouseConfigRecord record;
  record.functionTexts = {{0, {"Left click", "Left"}}, {5, {"Forward", "Fwd"}}};
  for (int n = 0; n < kMaxKeys; ++n) record.keyDefaults[n] = 1000 + n;
  record.keyMaps.assign(kKeyMapCount, FreshKeyMap());
  struct Case {
    int keyMap;
    int button;
    int code;
    const char* textBefore;
    const char* textAfter;
  };
  const Case cases[] = {
      {0, 0, 0, "x", "Left"},
      {1, 7, 5, "x", "Fwd"},
      {2, 3, 119, "x", "Unknown Key"},
      {3, 19, -1, "x", "Unknown Key"},
      {0, 4, 130, "My macro", "My macro"},
      {1, 5, 256 + 4, "A", "A"},
      {2, 6, 120, "Macro 1", "Macro 1"},
  };
  for (const auto& c : cases) {
    auto& entry = record.keyMaps[c.keyMap][KeyButtonName(c.button)];
    entry.functionCode = c.code;
    entry.text = c.textBefore;
  }
  record.keyMaps[0]["btn_MouseKey_Click25"] = KeyEntry{};  // not a button of the record

  record.RefreshKeyEntryTexts();

  for (const auto& c : cases)
    EXPECT_EQ(record.keyMaps[c.keyMap][KeyButtonName(c.button)].text, c.textAfter) << c.code;
  for (const auto& keyMap : record.keyMaps) {
    for (int n = 0; n < kMaxKeys; ++n) EXPECT_EQ(keyMap.at(KeyButtonName(n)).defaultCode, 1000 + n) << n;
  }
  EXPECT_EQ(record.keyMaps[0]["btn_MouseKey_Click25"].defaultCode, 0);
  EXPECT_EQ(record.keyMaps[1][KeyButtonName(2)].text, "Left");  // fresh entries have code 0
}

}  // namespace
}  // namespace mousecfg
