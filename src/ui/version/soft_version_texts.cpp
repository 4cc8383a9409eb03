/*
 * Builds the version window's texts from the OthersUI and Macro language tables, keeping each
 * default when an id is absent, and fills the version line's two "%s" placeholders in order.
 */
#include "ui/version/soft_version_texts.h"

#include <array>
#include <utility>

namespace mousecfg {

SoftVersionTexts SoftVersionTexts::From(const LanguageTexts& othersUi, const LanguageTexts& macro) {
  SoftVersionTexts texts;
  const auto take = [](const LanguageTexts& table, std::string_view id, std::string& text) {
    // A null from LastLanguageText leaves the default text in place.
    if (const std::string* found = LastLanguageText(table, id)) text = *found;
  };
  take(macro, "Notice", texts.caption);
  const std::array<std::pair<std::string_view, std::string*>, 5> others = {{
      {"VersionFileMissing", &texts.fileMissing},
      {"VersionLine", &texts.versionLine},
      {"UpgradeNotFound", &texts.upgradeMissing},
      {"NetworkOnline", &texts.online},
      {"NetworkOffline", &texts.offline},
  }};
  for (const auto& [id, text] : others) take(othersUi, id, *text);
  return texts;
}

std::string FormatVersionLine(std::string_view format, std::string_view current, std::string_view newest) {
  std::string line;
  int filled = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The "%s" test runs only while fewer than two were filled, so "%s/%s/%s" with "1.0" and "2.0"
    // gives "1.0/2.0/%s"; ++i skips the 's'.
    if (filled < 2 && format.substr(i, 2) == "%s") {
      line += filled++ == 0 ? current : newest;
      ++i;
    } else {
      line += format[i];
    }
  }
  return line;
}

}  // namespace mousecfg
