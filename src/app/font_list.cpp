#include "app/font_list.h"

#include <nlohmann/json.hpp>

#include "platform/debug/debug_output.h"

namespace mousecfg {

std::vector<FontListEntry> ParseFontList(std::string_view text) {
  std::vector<FontListEntry> entries;
  try {
    const nlohmann::json document = nlohmann::json::parse(text);
    const nlohmann::json& fonts = document.at("Font");
    if (!fonts.is_array()) {
      DebugOutput(std::string("font list ") + kFontListFile + ": \"Font\" is no array");
      return entries;
    }
    for (const nlohmann::json& font : fonts)
      entries.push_back({font.at("FontName").get<std::string>(), font.at("FontPath").get<std::string>()});
  } catch (const nlohmann::json::exception& e) {
    DebugOutput(std::string("font list ") + kFontListFile + ": " + e.what());
  }
  return entries;
}

}  // namespace mousecfg
