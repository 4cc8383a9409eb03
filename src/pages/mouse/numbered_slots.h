#pragma once
// The numbered slots of the mouse page's views (DPI levels 0..7, lighting colours 0..6): the
// controls named by a prefix and the slot's digit, and the record's lists of slots, which may be
// shorter than the page's controls. UI thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mousecfg {

// prefix followed by the slot in decimal.
std::string SlotName(std::string_view prefix, int slot);

// The slot a numbered control's name stands for: the one decimal digit that follows prefix and
// ends the name, when it is below count; nullopt otherwise.
std::optional<int> SlotNumberOf(std::string_view name, std::string_view prefix, int count);

// Slot k is one of the first `count` slots and the list holds it.
template <class Slot>
bool HasSlot(const std::vector<Slot>& slots, int k, int count) {
  return k >= 0 && k < count && k < static_cast<int>(slots.size());
}

template <class Slot>
bool AnySlotEnabled(const std::vector<Slot>& slots) {
  for (const Slot& slot : slots)
    if (slot.enabled != 0) return true;
  return false;
}

}  // namespace mousecfg
