#pragma once
// The interface's languages: one code per language index (the code names its file
// res/Language/<code>.ini and the settings window's list item), and the lookups in a language
// file's text tables.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mousecfg {

// One section of a language file: (id, text) in file order; an id may stand twice.
using LanguageTexts = std::vector<std::pair<std::string, std::string>>;

inline constexpr int kEnglishLanguageIndex = 1;

inline constexpr std::array<std::string_view, 29> kLanguageCodes = {
    "lan_cn", "lan_en",   "lan_fr",   "lan_bili", "lan_de",   "lan_sp", "lan_it", "lan_ru",
    "lan_tu", "lan_po",   "lan_th",   "lan_kr",   "lan_jp",   "lan_ar", "lan_pl", "lan_cz",
    "lan_se", "lan_nl",   "lan_pobr", "lan_cntw", "lan_nlbe", "lan_da", "lan_sl", "lan_fa",
    "lan_ua", "lan_frbe", "lan_hun",  "lan_ind",  "lan_gr"};

// The index of a language code, case ignored; false (index untouched) for any other text.
bool LanguageIndexFromCode(std::string_view code, int& index);

// The code of a language index; every index outside the table gives English.
std::string_view LanguageCodeFromId(int id);

// The first text of an id (case ignored) - the one a control shows; nullptr when absent.
const std::string* FirstLanguageText(const LanguageTexts& texts, std::string_view id);
// The last text of an id (case ignored) - the one captions and messages take; nullptr when absent.
const std::string* LastLanguageText(const LanguageTexts& texts, std::string_view id);
// The last text of an id (case ignored), or fallback when the table has none.
std::string LastLanguageTextOr(const LanguageTexts& texts, std::string_view id,
                               std::string_view fallback = {});

}  // namespace mousecfg
