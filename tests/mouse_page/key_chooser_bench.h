#pragma once
// The key-function chooser's tests on the page bench: two macro groups in the store, a started
// main window, and the look-ups the tests share.
#include <gtest/gtest.h>

#include "device/image/key_action.h"
#include "mouse_page/page_bench.h"
#include "platform/dui/option.h"

namespace mousecfg {

inline constexpr KeyFunctionCode kLeftButton = 1;
inline constexpr KeyFunctionCode kBackward = 4;  // key 3 of the sample configuration
inline constexpr KeyFunctionCode kMacro = 120;
inline constexpr UINT kScanA = 0x1E;
inline constexpr UINT kScanTab = 0x0F;

class KeyChooserTest : public PageTest {
 protected:
  KeyChooserTest() {
    AddTwoMacroGroups();
    Start();
  }

  KeyEntry& Key(int key, int profile = 0) {
    return Record().keyMaps[static_cast<size_t>(profile)].at(KeyButtonName(key));
  }
  // Binds key to macro `macro` of group `group` as a saved configuration would.
  void BindMacro(int key, int group, int macro) {
    const MacroGroup& g = store.Groups()[static_cast<size_t>(group)];
    Key(key) = Binding(kMacro, "M:", g.guid, g.macros[static_cast<size_t>(macro)].guid);
  }
  int Count(int group, int macro) {
    return store.Groups()[static_cast<size_t>(group)].macros[static_cast<size_t>(macro)].boundKeyCount;
  }
  int Selected(std::string_view list) { return ControlAs<CListUI>(list)->GetCurSel(); }
  bool FieldSelected() { return ControlAs<COptionUI>("SetRecordKey")->IsSelected(); }
  // Opens the macro tab's drop lists and picks group g, then macro m.
  void ChooseMacro(int group, int macro) {
    ASSERT_TRUE(ui.Click(window, "opt_KBSet_Macro"));
    ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroGroupVal"));
    ClickListItem("macrogrp_list_layout", group);
    ASSERT_TRUE(ui.Click(window, "btn_MouseKey_MacroVal"));
    ClickListItem("macro_list_layout", macro);
  }
  // The key the mouse holds for a key position of its active profile.
  SimKeyAction MouseKey(int key) {
    return mouse.State().ActiveProfile().keyActions[static_cast<size_t>(key)];
  }
  void PressKey(UINT scanCode) { ui.PressKey(0, scanCode); }
};

}  // namespace mousecfg
