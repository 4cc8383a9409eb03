#pragma once
// Where each window looks up the resource texts of its skin in a language file, and a text query
// that answers as the program does for one skin at a time (the developer tools draw and check the
// skins in a language with it).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dui/notify.h"
#include "platform/fs/fs.h"
#include "ui/language_codes.h"

namespace mousecfg {

class CPaintManagerUI;

// The section a skin's texts are looked up in after "OthersUI" (the step popup's table alone);
// subtree narrows a skin shown in parts to the controls below that control.
struct TextPlace {
  const char* skin;
  const char* subtree;  // nullptr: the whole skin
  const char* section;
};
extern const std::array<TextPlace, 26> kTextPlaces;

// The skin whose texts come from its own table only.
inline constexpr std::string_view kStepPopupSkin = "popmacroset.xml";
// The main window shows page 1 of this tab layout for the macro page.
inline constexpr std::string_view kMainTabs = "tab_main";
inline constexpr int kMacroPageTab = 1;

// The texts of one skin in one language file: "OthersUI" first, then the skin's own section; for
// the main window's skin the macro page's texts while "tab_main" shows it, else the mouse page's.
class SkinLanguageTexts : public IQueryControlText {
 public:
  SkinLanguageTexts(const fs::path& languageFile, std::string_view skin, const CPaintManagerUI& manager);
  std::optional<std::string> QueryControlText(std::string_view id, std::string_view type) override;

 private:
  const CPaintManagerUI& manager_;
  bool mainWindow_ = false;
  LanguageTexts common_;
  LanguageTexts own_;    // the skin's section; for the main window the mouse page's
  LanguageTexts macro_;  // the main window's macro page
};

// A skin built in a language, as the program shows it, for the developer tools: its texts answered
// by SkinLanguageTexts, the file's face on its fonts and, for the main window, the file's
// [Controls] widths. The texts are answered until this object goes.
class SkinInLanguage {
 public:
  SkinInLanguage(const fs::path& languageFile, std::string_view skin, CPaintManagerUI& manager);
  ~SkinInLanguage();
  SkinInLanguage(const SkinInLanguage&) = delete;
  SkinInLanguage& operator=(const SkinInLanguage&) = delete;

 private:
  SkinLanguageTexts texts_;
};

}  // namespace mousecfg
