#pragma once
// Reading a language file res/Language/<code>.ini: its text sections as (id, text) tables and its
// [Controls] lines, the widths a language gives main-window controls whose texts need more room.
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/fs.h"
#include "ui/language_codes.h"

namespace mousecfg {

class CPaintManagerUI;

inline constexpr std::string_view kWindowNameSection = "WindowName";
inline constexpr std::string_view kFontNameSection = "FontName";
inline constexpr std::string_view kCommonTextsSection = "OthersUI";
inline constexpr std::string_view kMacroTextsSection = "MacroUI";
inline constexpr std::string_view kMouseTextsSection = "MouseUI";
inline constexpr std::string_view kMousePageSection = "Mouse";
inline constexpr std::string_view kMacroPageSection = "Macro";
inline constexpr std::string_view kMacroPopupSection = "MacroPopUI";
inline constexpr std::string_view kControlsSection = "Controls";

// One section: every key line in file order, duplicates kept; empty for a missing file or section.
LanguageTexts ReadLanguageSection(const fs::path& file, std::string_view section);

// One [Controls] line: "name=kind,width".
struct RelayoutEntry {
  std::string kind;  // "option", "label", "button" or "edit"; any other kind changes nothing
  std::string name;
  int width = 0;
};
using RelayoutList = std::vector<RelayoutEntry>;

// The entry of a line's name and value: the kind is the text before the first ',', the width the
// number after it (0 without one).
RelayoutEntry ParseRelayoutLine(std::string_view name, std::string_view value);
RelayoutList ReadRelayoutList(const fs::path& file);

// Gives the named controls their widths: an "option", "button" or "edit" its width when it is not
// 0; a "label" its width, or with width 0 the width of its text plus its text padding.
void ApplyRelayout(CPaintManagerUI& manager, const RelayoutList& list);

// Gives the face to the window's fonts 0 to 99 (an index without a font of its own: the default
// font); an empty face leaves the skin's.
void ApplyLanguageFace(CPaintManagerUI& manager, const std::string& face);

}  // namespace mousecfg
