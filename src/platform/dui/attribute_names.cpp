#include "platform/dui/attribute_names.h"

#include <array>
#include <cstddef>

namespace mousecfg {

namespace {

constexpr std::string_view kNames[] = {"",
#define MOUSECFG_DUI_ATTRIBUTE_NAME(id, name) name,
                                       MOUSECFG_DUI_ATTRIBUTES(MOUSECFG_DUI_ATTRIBUTE_NAME)
#undef MOUSECFG_DUI_ATTRIBUTE_NAME
};
constexpr size_t kNameCount = std::size(kNames);

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A hash of the length and three letters of the lower-cased name, so that every spelling of a
// name lands on the same slot; the factors leave few of the known names sharing a slot.
constexpr size_t HashIgnoringCase(std::string_view name) {
  if (name.empty()) return 0;
  const auto at = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(Lower(name[i]))); };
  return name.size() * 7 + at(0) * 5 + at(name.size() - 1) * 7 + at(name.size() / 2) * 12;
}

constexpr bool EqualsLowerName(std::string_view lowerName, std::string_view name) {
  if (lowerName.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (Lower(name[i]) != lowerName[i]) return false;
  return true;
}

// Open addressing: each slot holds an id (0 = empty); a lookup probes until it finds its name or
// an empty slot.
constexpr size_t kSlotCount = 256;
static_assert(kNameCount < kSlotCount / 2, "keep the table sparse");

constexpr std::array<std::uint8_t, kSlotCount> kSlots = [] {
  std::array<std::uint8_t, kSlotCount> slots{};
  for (size_t id = 1; id < kNameCount; ++id) {
    size_t slot = HashIgnoringCase(kNames[id]) % kSlotCount;
    while (slots[slot] != 0) slot = (slot + 1) % kSlotCount;
    slots[slot] = static_cast<std::uint8_t>(id);
  }
  return slots;
}();

}  // namespace

Attr AttributeIdOf(std::string_view name) {
  for (size_t slot = HashIgnoringCase(name) % kSlotCount; kSlots[slot] != 0; slot = (slot + 1) % kSlotCount)
    if (EqualsLowerName(kNames[kSlots[slot]], name)) return static_cast<Attr>(kSlots[slot]);
  return Attr::Unknown;
}

bool IsPlainValue(Attr id) {
  static constexpr std::array<bool, kNameCount> kPlain = [] {
    std::array<bool, kNameCount> plain{};
    for (size_t i = 1; i < kNameCount; ++i)
      plain[i] = kNames[i].ends_with("image") || kNames[i].ends_with("color");
    return plain;
  }();
  const auto index = static_cast<size_t>(id);
  return index < kNameCount && kPlain[index];
}

std::string_view AttributeName(Attr id) {
  const auto index = static_cast<size_t>(id);
  return index < kNameCount ? kNames[index] : std::string_view{};
}

}  // namespace mousecfg
