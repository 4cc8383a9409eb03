/*
 * Reads a language file through the INI reader and turns its [Controls] lines into width entries.
 * It then applies those widths and the file's font face to a paint manager's controls and fonts.
 */
#include "ui/language_file.h"

#include "platform/dui/label.h"
#include "platform/dui/paint_manager.h"
#include "platform/ini/ini.h"

namespace mousecfg {

LanguageTexts ReadLanguageSection(const fs::path& file, std::string_view section) {
  return IniReadSection(file, section);
}

RelayoutEntry ParseRelayoutLine(std::string_view name, std::string_view value) {
  // A value without a comma becomes the kind as a whole, with width 0. Examples:
  // "Apply=button,120" gives kind "button" and width 120; "Title=label" gives a label sized to fit
  // its text.
  RelayoutEntry entry{std::string(value), std::string(name), 0};
  if (const size_t comma = value.find(','); comma != std::string_view::npos) {
    entry.kind = std::string(value.substr(0, comma));
    // Everything after the first comma goes to ParseCInt, including any further commas.
    entry.width = ParseCInt(value.substr(comma + 1));
  }
  return entry;
}

RelayoutList ReadRelayoutList(const fs::path& file) {
  RelayoutList list;
  for (const auto& [name, value] : IniReadSection(file, kControlsSection))
    list.push_back(ParseRelayoutLine(name, value));
  return list;
}

namespace {

constexpr int kLanguageFontCount = 100;

// A label as wide as its text in its font, with its text padding.
void FitLabelToText(CPaintManagerUI& manager, CLabelUI& label) {
  const RECT& padding = label.GetTextPadding();
  const TFontInfo& font = *manager.GetFontInfo(label.GetFont());
  label.SetFixedWidth(MeasureTextWidth(font, label.GetText()) + padding.left + padding.right);
}

}  // namespace

void ApplyRelayout(CPaintManagerUI& manager, const RelayoutList& list) {
  for (const RelayoutEntry& entry : list) {
    CControlUI* control = manager.FindControl(entry.name);
    if (!control) continue;
    // Unknown kinds are skipped. A "label" entry with width 0 on a control that is not a CLabelUI
    // changes nothing, because the cast fails.
    const bool fixedKind = entry.kind == "option" || entry.kind == "button" || entry.kind == "edit";
    if (entry.kind == "label" && entry.width == 0) {
      if (auto* label = dynamic_cast<CLabelUI*>(control)) FitLabelToText(manager, *label);
    } else if ((fixedKind || entry.kind == "label") && entry.width != 0) {
      control->SetFixedWidth(entry.width);
    }
  }
}

void ApplyLanguageFace(CPaintManagerUI& manager, const std::string& face) {
  if (face.empty()) return;
  // Every index gets the face name. Only indices that already have a font object are rebuilt; the
  // others keep just the name.
  for (int index = 0; index < kLanguageFontCount; ++index) {
    TFontInfo* font = manager.GetFontInfo(index);
    font->name = face;
    if (manager.GetFont(index)) manager.RebuildFont(font);
  }
}

}  // namespace mousecfg
