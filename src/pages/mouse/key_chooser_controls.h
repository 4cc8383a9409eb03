#pragma once
// What the key-function chooser knows of its skin: the names of its controls, which tab and list
// each function code belongs to, the code a list item's name carries, and where a key's macro
// lies in the macro store.
#include <optional>
#include <string_view>

#include "config/record/mouse_config_record.h"

namespace mousecfg {

class MacroStore;

inline constexpr const char* kChooserTabGroup = "PopMouseKey";
inline constexpr const char* kGroupButton = "btn_MouseKey_MacroGroupVal";
inline constexpr const char* kMacroButton = "btn_MouseKey_MacroVal";
inline constexpr const char* kGroupList = "macrogrp_list_layout";
inline constexpr const char* kMacroList = "macro_list_layout";
inline constexpr const char* kGroupItem = "mac_grp_list_items";
inline constexpr const char* kMacroItem = "mac_list_items";
inline constexpr const char* kRecordKeyField = "SetRecordKey";
inline constexpr const char* kChooserApply = "btn_MouseKey_Apply";
inline constexpr const char* kChooserCancel = "btn_MouseKey_Cancel";
// A key binding of code 256 + usage types the keyboard key of that HID usage.
inline constexpr KeyFunctionCode kRecordedKeyCodeBase = 256;
// The tab of the macros, which has drop lists in place of a function list.
inline constexpr int kMacroTab = 2;

// The tab (0..6, in the order of the group "PopMouseKey") that shows a function code; codes no
// tab lists show the mouse tab.
int KeyFunctionTab(KeyFunctionCode code);
// The function list of a tab; empty for the macro tab and a tab that does not exist.
std::string_view FunctionListOfTab(int tab);
// The code an item's name carries: "ItemValue", the code in decimal, "_", a label.
std::optional<KeyFunctionCode> ItemFunctionCode(std::string_view itemName);

struct MacroPosition {
  int group = -1;
  int macro = -1;
};
// The last group of that GUID and, in it, the last macro of that GUID; nullopt when either is
// missing.
std::optional<MacroPosition> FindMacro(const MacroStore& store, std::string_view grpGuid,
                                       std::string_view macGuid);

}  // namespace mousecfg
