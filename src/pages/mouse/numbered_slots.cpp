/*
 * Names numbered controls as prefix plus slot, and reads the slot back.
 */
#include "pages/mouse/numbered_slots.h"

namespace mousecfg {

std::string SlotName(std::string_view prefix, int slot) { return std::string(prefix) + std::to_string(slot); }

std::optional<int> SlotNumberOf(std::string_view name, std::string_view prefix, int count) {
  const size_t at = name.find(prefix);
  // Example: prefix "Dpi" in "btnDpi3" is found at 3, and 3 + 3 + 1 equals the size 7, so the
  // result is slot 3 when count exceeds 3.
  if (at == std::string_view::npos || at + prefix.size() + 1 != name.size()) return std::nullopt;
  const char digit = name.back();
  if (digit < '0' || digit > '9' || digit - '0' >= count) return std::nullopt;
  return digit - '0';
}

}  // namespace mousecfg
