/*
 * Maps key-function codes and list item names to the chooser's tabs, function lists and codes, and
 * finds a macro by its group and macro GUIDs. KeyFunctionTab looks a code up in a range table, and
 * FunctionListOfTab turns that tab into its list name, which is empty for the macro tab.
 * ItemFunctionCode reads the code back from a clicked item's name. All are free functions over
 * constant tables or the store passed in, with no state of their own.
 */
#include "pages/mouse/key_chooser_controls.h"

#include <array>
#include <charconv>
#include <climits>

#include "macro/store/macro_store.h"

namespace mousecfg {
namespace {

struct TabRow {
  KeyFunctionCode first;
  KeyFunctionCode last;
  int tab;
};
// Each row maps the inclusive code range first..last to a tab, and no two rows overlap, so their
// order does not change the result. For example, 104 falls in 103..110 and gives tab 1, 300 gives
// the macro tab, and 7 matches no row.
constexpr std::array<TabRow, 12> kTabRows = {{
    {0, 5, 0},
    {101, 102, 0},
    {100, 100, 1},
    {103, 110, 1},
    {120, INT_MAX, kMacroTab},  // macros and keyboard keys
    {29, 39, 3},
    {6, 6, 4},
    {11, 12, 4},
    {22, 26, 5},
    {50, 51, 5},
    {16, 16, 6},
    {21, 21, 6},
}};

constexpr std::array<std::string_view, 7> kFunctionLists = {
    "list_MouseKey_Mouse", "list_MouseKey_ShortCut", "", "list_MouseKey_Media", "list_MouseKey_DPI",
    "list_MouseKey_Mode",  "list_MouseKey_Led",
};

constexpr std::string_view kItemPrefix = "ItemValue";

}  // namespace

int KeyFunctionTab(KeyFunctionCode code) {
  for (const TabRow& row : kTabRows) {
    if (code >= row.first && code <= row.last) return row.tab;
  }
  // Codes that no row holds, negative ones included, show tab 0.
  return 0;
}

std::string_view FunctionListOfTab(int tab) {
  if (tab < 0 || tab >= static_cast<int>(kFunctionLists.size())) return {};
  return kFunctionLists[static_cast<size_t>(tab)];
}

std::optional<KeyFunctionCode> ItemFunctionCode(std::string_view itemName) {
  if (!itemName.starts_with(kItemPrefix)) return std::nullopt;
  const std::string_view rest = itemName.substr(kItemPrefix.size());
  KeyFunctionCode code = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), code);
  // from_chars stops at the first non-digit, so "ItemValue12_Left" gives 12. No digits after the
  // prefix, a value too large for the type, or a leading minus that gives a negative code all
  // yield nullopt.
  if (error != std::errc() || end == rest.data() || code < 0) return std::nullopt;
  return code;
}

std::optional<MacroPosition> FindMacro(const MacroStore& store, std::string_view grpGuid,
                                       std::string_view macGuid) {
  std::optional<MacroPosition> found;
  const std::vector<MacroGroup>& groups = store.Groups();
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].guid != grpGuid) continue;
    const std::vector<MacroItem>& macros = groups[g].macros;
    // Each later group with the same GUID starts the search again, so a match in an earlier group
    // is dropped when the last such group lacks the macro.
    found.reset();
    for (size_t m = 0; m < macros.size(); ++m) {
      if (macros[m].guid == macGuid) found = MacroPosition{static_cast<int>(g), static_cast<int>(m)};
    }
  }
  return found;
}

}  // namespace mousecfg
