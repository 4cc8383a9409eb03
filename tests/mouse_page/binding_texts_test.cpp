// Key binding texts: what a key bound to a macro or to a recorded keyboard key shows after the
// page is loaded, what becomes of a key whose macro was deleted, and the keys of this device that
// the page writes into each macro when it saves.
#include <gtest/gtest.h>

#include "config/description/device_features.h"
#include "mouse_page/page_bench.h"

namespace mousecfg {
namespace {

class BindingTextsTest : public PageTest {
 protected:
  BindingTextsTest() { Start(); }
};

// The macro "Burst" in a group of its own; its group's and its own GUID.
std::pair<std::string, std::string> AddBurstMacro(MacroStore& store) {
  store.NewGroup(-1, u"Group");
  store.NewMacro(0, -1, u"Burst");
  const MacroGroup& group = store.Groups().at(0);
  return {group.guid, group.macros.at(0).guid};
}

TEST(BindingTexts, AKeyShowsItsMacroItsRecordedKeyOrItsDefaultFunctionAfterALoad) {
  struct Case {
    const char* name;
    int key;
    KeyFunctionCode code;
    bool boundToBurst;
    bool burstDeleted;
    const char* keyDefault;  // the description's default function of the key; null: as shipped
    const char* text;
    KeyFunctionCode codeAfter;
  };
  for (const Case& c : {
           Case{"a macro", 3, 120, true, false, nullptr, "M:Burst", 120},
           Case{"a deleted macro, recorded key A as default", 3, 121, true, true, "260", "A", 260},
           Case{"a deleted macro, a fixed default function", 4, 130, true, true, nullptr, "Forward", 5},
           Case{"a recorded key (usage 4, the low byte)", 6, 260, false, false, nullptr, "A", 260},
       }) {
    SCOPED_TRACE(c.name);
    PageBench bench;
    bench.Start();
    const auto [groupGuid, macroGuid] = AddBurstMacro(bench.store);
    if (c.keyDefault) {
      ASSERT_TRUE(IniWriteString(DeviceFeatureFile(bench.DeviceFolder()), "KEYMAP",
                                 "K" + std::to_string(c.key + 1) + "_DEF", c.keyDefault));
    }
    const std::string button = KeyButtonName(c.key);
    KeyEntry& bound = bench.Record().keyMaps[0][button];
    bound.functionCode = c.code;
    if (c.boundToBurst) {
      bound.grpGuid = groupGuid;
      bound.macGuid = macroGuid;
    }
    bench.page.config.SaveConfigAndDpiTables();
    if (c.burstDeleted) {
      ASSERT_TRUE(bench.store.DeleteMacro(0, 0));
    }

    bench.page.LoadProfile(BusyHold::kClaim);
    const KeyEntry& entry = bench.Record().keyMaps[0].at(button);
    EXPECT_EQ(entry.text, c.text);
    EXPECT_EQ(entry.functionCode, c.codeAfter);
    EXPECT_EQ(bench.Control(button)->GetText(), c.text);
    if (c.boundToBurst) {  // a deleted macro's GUIDs stay with the key
      EXPECT_EQ(entry.grpGuid, groupGuid);
      EXPECT_EQ(entry.macGuid, macroGuid);
    }
  }
}

TEST_F(BindingTextsTest, SavingWritesTheKeysOfThisDeviceIntoEachMacroAndKeepsOtherDevices) {
  const auto [groupGuid, burstGuid] = AddBurstMacro(store);
  store.NewMacro(0, 0, u"Elsewhere");
  MacroItem& elsewhere = store.Groups()[0].macros.at(1);
  const std::vector<KeyBinding> otherMouse{{"MouseProfile2", "Left Click"}};
  elsewhere.bindings[u"OtherMouse"] = otherMouse;
  elsewhere.boundKeyCount = 1;
  for (const auto& [map, key] : {std::pair{0, 2}, std::pair{2, 4}}) {
    KeyEntry& entry = Record().keyMaps[map][KeyButtonName(key)];
    entry.functionCode = 120;
    entry.grpGuid = groupGuid;
    entry.macGuid = burstGuid;
  }

  page.SaveAll();
  const MacroItem& burst = store.Groups()[0].macros.at(0);
  EXPECT_EQ(burst.boundKeyCount, 2);
  // Keys 2 and 4 have the default functions middle and forward.
  EXPECT_EQ(burst.bindings,
            (MacroBindings{{u"MouseA", {{"MouseProfile1", "Middle Click"}, {"MouseProfile3", "Forward"}}}}));
  EXPECT_EQ(store.Groups()[0].macros.at(1).boundKeyCount, 0);
  EXPECT_EQ(store.Groups()[0].macros.at(1).bindings, (MacroBindings{{u"OtherMouse", otherMouse}}));

  MacroStore saved{ProgramFolder(Program()), dialogs, boxes};  // what the macro document now holds
  saved.LoadConfig();
  ASSERT_EQ(saved.Groups().size(), 1u);
  EXPECT_EQ(saved.Groups()[0].macros, store.Groups()[0].macros);
}

}  // namespace
}  // namespace mousecfg
