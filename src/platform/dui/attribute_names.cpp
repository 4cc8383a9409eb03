#include "platform/dui/attribute_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace mousecfg {

namespace {

constexpr std::string_view kNames[] = {"",
#define MOUSECFG_DUI_ATTRIBUTE_NAME(id, name) name,
                                       MOUSECFG_DUI_ATTRIBUTES(MOUSECFG_DUI_ATTRIBUTE_NAME)
#undef MOUSECFG_DUI_ATTRIBUTE_NAME
};
constexpr size_t kNameCount = std::size(kNames);

// A name is compared as up to three words of eight bytes, lower-cased and padded with zeros: a
// few word operations instead of a loop over letters.
constexpr size_t kWords = 3;
using Words = std::array<std::uint64_t, kWords>;
constexpr size_t kLongest = kWords * 8;

constexpr std::uint64_t kEachByte = 0x0101010101010101ull;

// ASCII letters 'A'..'Z' in each byte of the word lowered; every other byte as it was.
constexpr std::uint64_t LowerAscii(std::uint64_t word) {
  const std::uint64_t low7 = word & (0x7F * kEachByte);
  const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kEachByte;   // top bit set from 'A' on
  const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kEachByte;  // top bit set past 'Z'
  const std::uint64_t upper = atLeastA & ~pastZ & ~word & (0x80 * kEachByte);
  return word | (upper >> 2);  // 0x80 >> 2 is the case bit 0x20
}

// The table is built from these words at compile time...
constexpr Words LoweredWords(std::string_view name) {
  Words words{};
  for (size_t i = 0; i < name.size(); ++i)
    words[i / 8] |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i % 8));
  for (std::uint64_t& word : words) word = LowerAscii(word);
  return words;
}

static_assert(std::endian::native == std::endian::little, "loaded words must match the table's byte order");

template <class Word>
Word Load(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// ...and a lookup makes the same words with whole loads: `count` (1..8) bytes, the rest zero.
std::uint64_t LoadWord(const char* bytes, size_t count) {
  if (count == 8) return Load<std::uint64_t>(bytes);
  if (count >= 4)  // two loads of four that overlap where count < 8, agreeing on the shared bytes
    return Load<std::uint32_t>(bytes) | std::uint64_t{Load<std::uint32_t>(bytes + count - 4)}
                                            << (8 * (count - 4));
  std::uint64_t word = 0;
  for (size_t i = 0; i < count; ++i) word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return word;
}

Words LoweredWordsOf(std::string_view name) {
  Words words{};
  for (size_t i = 0, w = 0; i < name.size(); i += 8, ++w)
    words[w] = LowerAscii(LoadWord(name.data() + i, std::min<size_t>(8, name.size() - i)));
  return words;
}

constexpr size_t Hash(const Words& words, size_t size) {
  const std::uint64_t mixed = (words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull) ^ words[2]) + size;
  return static_cast<size_t>((mixed * 0xBF58476D1CE4E5B9ull) >> 56);
}

struct PackedName {
  Words words{};
  size_t size = 0;
};

constexpr std::array<PackedName, kNameCount> kPacked = [] {
  std::array<PackedName, kNameCount> packed{};
  for (size_t id = 1; id < kNameCount; ++id) packed[id] = {LoweredWords(kNames[id]), kNames[id].size()};
  return packed;
}();

// Open addressing: each slot holds an id (0 = empty); a lookup probes until it finds its name or
// an empty slot.
constexpr size_t kSlotCount = 256;
static_assert(kNameCount < kSlotCount / 2, "keep the table sparse");

constexpr std::array<std::uint8_t, kSlotCount> kSlots = [] {
  std::array<std::uint8_t, kSlotCount> slots{};
  for (size_t id = 1; id < kNameCount; ++id) {
    if (kNames[id].size() > kLongest) throw "a known name is longer than a lookup compares";
    size_t slot = Hash(kPacked[id].words, kPacked[id].size) % kSlotCount;
    while (slots[slot] != 0) slot = (slot + 1) % kSlotCount;
    slots[slot] = static_cast<std::uint8_t>(id);
  }
  return slots;
}();

}  // namespace

Attr AttributeIdOf(std::string_view name) {
  if (name.empty() || name.size() > kLongest) return Attr::Unknown;
  const Words words = LoweredWordsOf(name);
  for (size_t slot = Hash(words, name.size()) % kSlotCount; kSlots[slot] != 0;
       slot = (slot + 1) % kSlotCount) {
    const PackedName& known = kPacked[kSlots[slot]];
    if (known.size == name.size() && known.words == words) return static_cast<Attr>(kSlots[slot]);
  }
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
