#include <array>
#include <span>

#include "platform/keyboard/key_codes.h"

namespace mousecfg {
namespace {

constexpr std::array<uint8_t, 256> BuildBaseTable() {
  std::array<uint8_t, 256> t{};
  for (int vk = 0; vk < 256; ++vk) t[vk] = static_cast<uint8_t>(vk);
  const auto range = [&t](int firstVk, int lastVk, int firstUsage) {
    for (int vk = firstVk; vk <= lastVk; ++vk) t[vk] = static_cast<uint8_t>(firstUsage + vk - firstVk);
  };
  constexpr std::pair<int, int> single[] = {
      {8, 42},    {9, 43},   {12, 156}, {13, 40},   {19, 72},   {20, 57},   {27, 41},   {32, 44},
      {33, 75},   {34, 78},  {35, 77},  {36, 74},   {37, 80},   {38, 82},   {39, 79},   {40, 81},
      {41, 119},  {43, 116}, {44, 70},  {45, 73},   {46, 76},   {47, 117},  {48, 39},   {91, 227},
      {92, 231},  {93, 101}, {96, 98},  {106, 85},  {107, 87},  {108, 159}, {109, 86},  {110, 99},
      {111, 84},  {144, 83}, {145, 71}, {160, 225}, {161, 229}, {162, 224}, {163, 228}, {164, 226},
      {165, 230}, {186, 51}, {187, 46}, {188, 54},  {189, 45},  {190, 55},  {191, 56},  {192, 53},
      {219, 47},  {220, 49}, {221, 48}, {222, 52},  {240, 241}, {241, 243},
  };
  for (const auto& [vk, usage] : single) t[vk] = static_cast<uint8_t>(usage);
  range(49, 57, 30);     // digits 1..9
  range(65, 90, 4);      // letters A..Z
  range(97, 105, 89);    // keypad 1..9
  range(112, 123, 58);   // F1..F12
  range(124, 135, 104);  // F13..F24
  return t;
}

constexpr std::array<uint8_t, 256> kBaseTable = BuildBaseTable();

struct VkUsage {
  uint8_t virtualKey;
  uint8_t usage;
};

// Entries where a layout differs from the base table.
constexpr VkUsage kFrench[] = {{65, 20},  {77, 51},  {81, 4},   {87, 29},  {90, 26},
                               {186, 48}, {188, 16}, {190, 54}, {191, 55}, {192, 52},
                               {219, 45}, {220, 50}, {221, 47}, {222, 53}, {223, 56}};
constexpr VkUsage kBilingual[] = {{65, 20},  {77, 51},  {81, 4},   {87, 29},  {90, 26},
                                  {186, 48}, {187, 56}, {188, 16}, {189, 46}, {190, 54},
                                  {191, 55}, {192, 52}, {219, 45}, {221, 47}, {222, 53}};
constexpr VkUsage kGerman[] = {{89, 29},  {90, 28},  {186, 47}, {187, 48}, {189, 56},
                               {191, 49}, {192, 51}, {219, 45}, {220, 53}, {221, 46}};
constexpr VkUsage kSpanishItalian[] = {{186, 47}, {187, 48}, {189, 56}, {191, 49},
                                       {192, 51}, {219, 45}, {220, 53}, {221, 46}};
constexpr VkUsage kRussian[] = {{189, 86}, {223, 46}};
constexpr VkUsage kPortuguese[] = {{186, 48}, {187, 47}, {189, 56}, {191, 49}, {192, 51},
                                   {219, 45}, {220, 53}, {221, 46}, {223, 85}};
constexpr VkUsage kCzech[] = {{89, 29}, {90, 28}, {187, 45}, {189, 56}, {191, 46}};
constexpr VkUsage kSwedishDanish[] = {{186, 48}, {187, 45}, {189, 56}, {191, 49},
                                      {192, 51}, {219, 46}, {220, 53}, {221, 47}};
constexpr VkUsage kBrazilian[] = {{223, 85}};
constexpr VkUsage kBelgianDutch[] = {{65, 20},  {81, 4},   {87, 29},  {90, 26},  {186, 48},
                                     {187, 56}, {188, 16}, {189, 46}, {190, 54}, {191, 55},
                                     {192, 52}, {219, 45}, {221, 47}, {222, 53}};
constexpr VkUsage kSlovenian[] = {{189, 56}, {191, 45}, {223, 46}};

uint8_t Lookup(std::span<const VkUsage> differences, uint8_t virtualKey) {
  for (const auto& entry : differences)
    if (entry.virtualKey == virtualKey) return entry.usage;
  return kBaseTable[virtualKey];
}

}  // namespace

uint8_t MacVkAndText::BaseTable(uint8_t vk) const { return kBaseTable[vk]; }
uint8_t MacVkAndText::FrenchTable(uint8_t vk) const { return Lookup(kFrench, vk); }
uint8_t MacVkAndText::BilingualTable(uint8_t vk) const { return Lookup(kBilingual, vk); }
uint8_t MacVkAndText::GermanTable(uint8_t vk) const { return Lookup(kGerman, vk); }
uint8_t MacVkAndText::SpanishItalianTable(uint8_t vk) const { return Lookup(kSpanishItalian, vk); }
uint8_t MacVkAndText::RussianTable(uint8_t vk) const { return Lookup(kRussian, vk); }
uint8_t MacVkAndText::PortugueseTable(uint8_t vk) const { return Lookup(kPortuguese, vk); }
uint8_t MacVkAndText::CzechTable(uint8_t vk) const { return Lookup(kCzech, vk); }
uint8_t MacVkAndText::SwedishDanishTable(uint8_t vk) const { return Lookup(kSwedishDanish, vk); }
uint8_t MacVkAndText::BrazilianTable(uint8_t vk) const { return Lookup(kBrazilian, vk); }
uint8_t MacVkAndText::BelgianDutchTable(uint8_t vk) const { return Lookup(kBelgianDutch, vk); }
uint8_t MacVkAndText::SlovenianTable(uint8_t vk) const { return Lookup(kSlovenian, vk); }

uint8_t MacVkAndText::VirtualKeyToHidUsage(uint8_t virtualKey, int languageIndex) const {
  switch (languageIndex) {
    case 2:
      return FrenchTable(virtualKey);
    case 3:
      return BilingualTable(virtualKey);
    case 4:
      return GermanTable(virtualKey);
    case 5:
    case 6:
      return SpanishItalianTable(virtualKey);
    case 7:
      return RussianTable(virtualKey);
    case 9:
      return PortugueseTable(virtualKey);
    case 15:
      return CzechTable(virtualKey);
    case 16:
    case 21:
      return SwedishDanishTable(virtualKey);
    case 18:
      return BrazilianTable(virtualKey);
    case 20:
      return BelgianDutchTable(virtualKey);
    case 22:
      return SlovenianTable(virtualKey);
    default:
      return BaseTable(virtualKey);
  }
}

}  // namespace mousecfg
