/*
 * Maps each skin to the language section its texts come from. SkinLanguageTexts reads the needed
 * sections once, at construction, and answers text queries from them in memory. SkinInLanguage
 * installs that object as the resource manager's text query, reloads the texts, and applies the
 * file's font face and, for the main window, its [Controls] widths. Its destructor removes the
 * query again, so the texts are answered only while it exists.
 */
#include "ui/language_text_query.h"

#include "platform/dui/layouts.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/resource_manager.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "ui/language_file.h"

namespace mousecfg {

const std::array<TextPlace, 26> kTextPlaces = {{
    {"MainWnd.xml", "ver_mousepage", "MouseUI"},
    {"MainWnd.xml", "ver_macropage", "MacroUI"},
    {"mousekey.xml", nullptr, "MouseUI"},
    {"mouse_adv.xml", nullptr, "MouseUI"},
    {"mouse_light.xml", nullptr, "MouseUI"},
    {"PopMouseKeySel.xml", nullptr, "MouseUI"},
    {"mouse_exmenu.xml", nullptr, "MouseUI"},
    {"tab_mac.xml", nullptr, "MacroUI"},
    {"listitem.xml", nullptr, "MacroUI"},
    {"listBindkeys.xml", nullptr, "MacroUI"},
    {"PopMacroInsert.xml", nullptr, "MacroUI"},
    {"marco_group_menu.xml", nullptr, "MacroUI"},
    {"marco_menu.xml", nullptr, "MacroUI"},
    {"popmacroset.xml", nullptr, "MacroPopUI"},
    {"msg.xml", nullptr, "OthersUI"},
    {"msg2.xml", nullptr, "OthersUI"},
    {"msg3.xml", nullptr, "OthersUI"},
    {"ClosePop.xml", nullptr, "OthersUI"},
    {"poppush.xml", nullptr, "OthersUI"},
    {"poptip.xml", nullptr, "OthersUI"},
    {"popcolor.xml", nullptr, "OthersUI"},
    {"setting.xml", nullptr, "OthersUI"},
    {"SoftVersion.xml", nullptr, "OthersUI"},
    {"tray_menu.xml", nullptr, "OthersUI"},
    {"filedialog.xml", nullptr, "OthersUI"},
    {"popApplyProgress.xml", nullptr, "OthersUI"},
}};

namespace {

constexpr std::string_view kMainWindowSkin = "MainWnd.xml";

// The first matching entry wins. MainWnd.xml therefore maps to "MouseUI" here, but the constructor
// treats the main window separately.
const char* OwnSection(std::string_view skin) {
  for (const TextPlace& place : kTextPlaces)
    if (EqualsIgnoreCase(place.skin, skin)) return place.section;
  return nullptr;
}

}  // namespace

SkinLanguageTexts::SkinLanguageTexts(const fs::path& languageFile, std::string_view skin,
                                     const CPaintManagerUI& manager)
    : manager_(manager), mainWindow_(EqualsIgnoreCase(skin, kMainWindowSkin)) {
  // Only the step popup skips "OthersUI" and uses its own table alone.
  if (!EqualsIgnoreCase(skin, kStepPopupSkin))
    common_ = ReadLanguageSection(languageFile, kCommonTextsSection);
  if (mainWindow_) {
    own_ = ReadLanguageSection(languageFile, kMouseTextsSection);
    macro_ = ReadLanguageSection(languageFile, kMacroTextsSection);
  } else if (const char* section = OwnSection(skin)) {
    // The comparison is on text, through string_view. A skin whose own section is "OthersUI" is
    // not read twice and keeps an empty own_.
    if (section != kCommonTextsSection) own_ = ReadLanguageSection(languageFile, section);
  }
}

std::optional<std::string> SkinLanguageTexts::QueryControlText(std::string_view id, std::string_view) {
  // The common table is searched before the skin's own, and within each table the first duplicate
  // wins; the type argument is ignored.
  if (const std::string* text = FirstLanguageText(common_, id)) return *text;
  const auto* tabs =
      mainWindow_ ? dynamic_cast<const CTabLayoutUI*>(manager_.FindControl(kMainTabs)) : nullptr;
  // The page is read at query time, so reloading texts after switching "tab_main" picks the other
  // page's table.
  const LanguageTexts& own = tabs && tabs->GetCurSel() == kMacroPageTab ? macro_ : own_;
  if (const std::string* text = FirstLanguageText(own, id)) return *text;
  return std::nullopt;
}

SkinInLanguage::SkinInLanguage(const fs::path& languageFile, std::string_view skin, CPaintManagerUI& manager)
    : texts_(languageFile, skin, manager) {
  // The query is installed before ReloadText so the reload asks it. texts_ is a member, so it
  // lives until the destructor uninstalls it.
  CResourceManager::GetInstance().SetTextQueryInterface(&texts_);
  CResourceManager::GetInstance().ReloadText();
  // The face is the value of key "FontName" in section [FontName]. An empty value leaves the
  // skin's fonts as they are.
  ApplyLanguageFace(manager, IniReadString(languageFile, kFontNameSection, kFontNameSection));
  if (EqualsIgnoreCase(skin, kMainWindowSkin)) ApplyRelayout(manager, ReadRelayoutList(languageFile));
}

SkinInLanguage::~SkinInLanguage() { CResourceManager::GetInstance().SetTextQueryInterface(nullptr); }

}  // namespace mousecfg
