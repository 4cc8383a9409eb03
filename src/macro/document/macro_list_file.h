#pragma once
// The built-in macro files (ShortCutMac.json and OtherKeyMac.json of the device folders), read
// into macros without the JSON library in the caller's includes. Called on the UI thread when a
// page loads.
#include <vector>

#include "macro/record/macro_item.h"
#include "platform/fs/fs.h"

namespace mousecfg {

// The macros of a built-in macro file (bindings empty). A missing file gives an empty list; a
// reading error keeps the macros read before it.
std::vector<MacroItem> LoadMacroList(const fs::path& path);

}  // namespace mousecfg
