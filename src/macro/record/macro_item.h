#pragma once
// A macro and a macro group as the store holds them. Both are plain values, copied deep.
// Names are UTF-16 because the macro document stores them as arrays of UTF-16 code units;
// GUIDs and binding texts are UTF-8.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "macro/record/macro_record.h"

namespace mousecfg {

struct KeyBinding {
  std::string keyName;  // "KeyName", e.g. "MouseProfile1"
  std::string config;   // "Config": the caption of the key's default function
  bool operator==(const KeyBinding&) const = default;
};

// Device name -> the keys of that device bound to the macro (ordered by code units).
using MacroBindings = std::map<std::u16string, std::vector<KeyBinding>>;

struct MacroItem {
  std::string guid;
  std::u16string name;
  MacroRecord body;
  int32_t boundKeyCount = 0;  // "BindKeys"
  MacroBindings bindings;     // "BindKeysInfo"
  bool operator==(const MacroItem&) const = default;
};

struct MacroGroup {
  std::string guid;
  std::u16string name;
  std::vector<MacroItem> macros;
  bool operator==(const MacroGroup&) const = default;
};

}  // namespace mousecfg
