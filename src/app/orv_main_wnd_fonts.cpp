// The fonts the program ships: read from the font list at start and added to this process, so that
// a language can name their faces; removed again when the program exits.
#include "app/font_list.h"
#include "app/orv_main_wnd.h"
#include "app/startup_description.h"
#include "platform/debug/debug_output.h"
#include "platform/sys/file_name.h"
#include "platform/sys/private_fonts.h"

namespace mousecfg {
namespace {

constexpr const char* kFontResourcePrefix = "./res/Font/";

// Why a list entry is not taken; empty when it is.
std::string FontEntryRefusal(const FontListEntry& entry) {
  if (!IsUsableFileName(entry.name)) return "its name cannot name a file";
  if (entry.path.empty()) return "it names no file";
  if (LeavesProgramFolder(entry.path)) return "its file lies outside the program folder";
  return {};
}

}  // namespace

void COrvMainWnd::LoadPrivateFonts(const fs::path& listFile) {
  const std::optional<std::string> text = ReadWholeFile(listFile);
  if (!text) return;
  for (const FontListEntry& entry : ParseFontList(*text)) {
    if (const std::string why = FontEntryRefusal(entry); !why.empty()) {
      DebugOutput("font \"" + entry.name + "\" (" + entry.path + ") skipped: " + why);
      continue;
    }
    fontsByName[entry.name] = entry.path;
  }
  for (const auto& [name, path] : fontsByName) {
    if (!AddPrivateFontFile(folder_.Resolve(path))) {
      DebugOutput("font \"" + name + "\" not added: " + path + " is missing or holds no face");
      continue;
    }
    registeredFonts.emplace(kFontResourcePrefix + name, path);
  }
}

void COrvMainWnd::RemovePrivateFonts() {
  if (registeredFonts.empty()) return;
  ClearPrivateFonts();
  registeredFonts.clear();
}

}  // namespace mousecfg
