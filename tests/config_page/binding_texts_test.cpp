// Key binding texts: the keys of this device that the page writes into each macro when it saves.
#include <gtest/gtest.h>

#include "config_page/page_bench.h"

namespace mousecfg {
namespace {

class BindingTextsTest : public PageTest {
 protected:
  BindingTextsTest() {
    page.deviceName = "MouseA";  // as the main window names the device
    Start();
  }
};

// The macro "Burst" in a group of its own; its group's and its own GUID.
std::pair<std::string, std::string> AddBurstMacro(MacroStore& store) {
  store.NewGroup(-1, u"Group");
  store.NewMacro(0, -1, u"Burst");
  const MacroGroup& group = store.Groups().at(0);
  return {group.guid, group.macros.at(0).guid};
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
