#pragma once
// The list of fonts the program ships, res/Language/ExFont.json: {"Font": [{"FontName": name,
// "FontPath": path relative to the program folder}, ...]}; other keys are ignored.
#include <string>
#include <string_view>
#include <vector>

namespace mousecfg {

inline constexpr const char* kFontListFile = "res/Language/ExFont.json";

struct FontListEntry {
  std::string name;
  std::string path;
};

// The entries in file order. Reading ends at the first fault (no JSON, no "Font" array, an entry
// whose name or path is no text), said on the debug output; the entries before it are kept.
std::vector<FontListEntry> ParseFontList(std::string_view text);

}  // namespace mousecfg
