#pragma once
// The binding texts of the mouse page's keys and the other direction, the keys of this device
// bound to each macro: a key bound to a macro shows "M:" and the macro's name, a recorded keyboard
// key shows the key's name, and a key whose macro no longer exists falls back to its default
// function. Free functions over the record, the macro store and the device name; the mouse page
// calls them on the UI thread (its members of the same names).
#include <string>
#include <string_view>

#include "config/record/mouse_config_record.h"
#include "macro/store/macro_store.h"

namespace mousecfg {

inline constexpr const char* kMacroBindingPrefix = "M:";
inline constexpr const char* kNoSuchMacroText = "Macro_Null";
inline constexpr const char* kBoundKeyNamePrefix = "MouseProfile";
// A default code of 256 or more is 256 plus the HID keyboard usage of a key.
inline constexpr KeyFunctionCode kKeyUsageCodeBase = 256;

// "M:" and the name of the first macro of a group with that GUID whose own GUID is macGuid;
// "Macro_Null" when there is none.
std::string MacroBindingText(const MacroStore& store, std::string_view grpGuid, std::string_view macGuid);

// The caption of a key's default function: the function's caption ("Unknown Key" without one),
// for a default code of 256 or more the name of the key of that usage.
std::string DefaultFunctionText(const MouseConfigRecord& record, int defaultCode);

// Every key bound to a macro (codes 120..259) shows the macro's binding text; a key whose macro
// is gone goes back to its default function and caption and keeps the GUID texts.
void RefreshMacroBoundKeys(MouseConfigRecord& record, const MacroStore& store);

// Every recorded keyboard key (codes 260 and above) shows the name of the key of its usage.
void RefreshRecordedKeyTexts(MouseConfigRecord& record);

// Writes into every macro which keys of this device are bound to it: its bindings entry of
// deviceName becomes ("MouseProfile" + key map number, the caption of the key's default function)
// for each bound key in key-map and key order, and its bound-key count their number. Entries of
// other devices stay; a macro bound on no key of this device has no entry of it.
void UpdateMacroUsage(const MouseConfigRecord& record, MacroStore& store, const std::string& deviceName);

}  // namespace mousecfg
