/*
 * Linear lookups over the language code table and over a section's (id, text) pairs, all comparing
 * with ASCII case ignored.
 */
#include "ui/language_codes.h"

#include "platform/text/text.h"

namespace mousecfg {

bool LanguageIndexFromCode(std::string_view code, int& index) {
  for (size_t i = 0; i < kLanguageCodes.size(); ++i) {
    // The first match wins. Example: "LAN_FR" sets index 2.
    if (EqualsIgnoreCase(kLanguageCodes[i], code)) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

std::string_view LanguageCodeFromId(int id) {
  // Example: -1 and 29 both give "lan_en", index 1.
  if (id < 0 || id >= static_cast<int>(kLanguageCodes.size())) return kLanguageCodes[kEnglishLanguageIndex];
  return kLanguageCodes[static_cast<size_t>(id)];
}

const std::string* FirstLanguageText(const LanguageTexts& texts, std::string_view id) {
  for (const auto& [key, text] : texts)
    if (EqualsIgnoreCase(key, id)) return &text;
  return nullptr;
}

const std::string* LastLanguageText(const LanguageTexts& texts, std::string_view id) {
  const std::string* found = nullptr;
  for (const auto& [key, text] : texts)
    if (EqualsIgnoreCase(key, id)) found = &text;
  return found;
}

std::string LastLanguageTextOr(const LanguageTexts& texts, std::string_view id, std::string_view fallback) {
  const std::string* text = LastLanguageText(texts, id);
  return text ? *text : std::string(fallback);
}

}  // namespace mousecfg
