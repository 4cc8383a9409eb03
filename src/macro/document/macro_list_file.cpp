/*
 * Reads a built-in macro file into MacroItems: each "MacroInfo" entry's GUID, optional name and
 * macData. "BindKeys" and bindings are not read.
 */
#include "macro/document/macro_list_file.h"

#include "macro/document/macro_json.h"
#include "platform/debug/debug_output.h"

namespace mousecfg {

std::vector<MacroItem> LoadMacroList(const fs::path& path) {
  std::vector<MacroItem> macros;
  const auto text = ReadWholeFile(path);
  if (!text) return macros;
  try {
    const Json j = Json::parse(*text);
    // An error is caught below, so the macros already pushed are returned and the failing entry is
    // dropped.
    for (const Json& m : j.at("MacroInfo")) {
      MacroItem macro;
      macro.guid = ReadDocumentText(m.at("MacroGuid"));
      if (m.contains("MacroName")) macro.name = ReadUnitArray(m.at("MacroName"));
      ReadMacData(m.at("macData"), macro.body);
      macros.push_back(std::move(macro));
    }
  } catch (const std::exception& e) {
    DebugOutput(path.string() + ": " + e.what());
  }
  return macros;
}

}  // namespace mousecfg
