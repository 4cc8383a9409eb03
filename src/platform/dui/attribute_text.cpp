/*
 * Turns skin attribute text into values: flags, C-style integers, rectangles and sizes from comma
 * lists, ARGB colours, name/value lists and image specs. ListNumbers splits a list in one pass and
 * hands each piece to ParseCInt. Colours take a direct path for a nine-character "#AARRGGBB" and
 * otherwise go through a reader that behaves like strtoul in base 16. ParseImageSpec collects
 * pairs through ParseAttributeList, which gathers what ForEachAttribute yields, and reads each
 * value with the rect, colour, int and flag parsers. No state is kept between calls.
 */
#include "platform/dui/attribute_text.h"

#include <array>
#include <cstdint>

#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

// Only ' ' is trimmed, not tabs or line breaks; empty or all-space text gives an empty view.
std::string_view TrimSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first N comma-separated numbers of a list, in one pass; 0 for those past its end.
template <size_t N>
std::array<int, N> ListNumbers(std::string_view list) {
  std::array<int, N> numbers{};
  for (size_t i = 0; i < N; ++i) {
    const size_t comma = list.find(',');
    numbers[i] = ParseCInt(list.substr(0, comma));
    // Stopping when no comma is left keeps the later entries at their zero start, so "1,2" with N
    // = 4 gives {1, 2, 0, 0}; numbers past the Nth are never read.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return numbers;
}

// Each byte's value as a hexadecimal digit, -1 for other bytes.
constexpr std::array<signed char, 256> kHexDigits = [] {
  std::array<signed char, 256> digits{};
  digits.fill(-1);
  for (int c = '0'; c <= '9'; ++c) digits[c] = static_cast<signed char>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) digits[c] = static_cast<signed char>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) digits[c] = static_cast<signed char>(c - 'A' + 10);
  return digits;
}();

// The cast to unsigned char keeps bytes above 0x7F inside the 0..255 table instead of giving a
// negative index.
int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

// The bytes 9..13 are tab, line feed, vertical tab, form feed and carriage return, the blanks that
// isspace accepts in the C locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// strtoul(text, nullptr, 16) as the C runtime reads it (64-bit unsigned long): blanks, a sign,
// an optional 0x, digits up to the first other character; too many digits read the largest value.
std::uint64_t ParseHexLikeStrtoul(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The 0x is skipped only when a hex digit follows, so "0x" or "0xg" reads the leading 0 and
  // stops at the x.
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigit(text[i + 2]) >= 0)
    i += 2;
  std::uint64_t value = 0;
  bool overflow = false;
  for (int digit; i < text.size() && (digit = HexDigit(text[i])) >= 0; ++i) {
    // The test comes before the shift, which would drop the top digit; digits are still consumed
    // and the result becomes UINT64_MAX, so 17 or more significant digits read the largest value.
    if (value > (UINT64_MAX >> 4)) overflow = true;
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  if (overflow) return UINT64_MAX;
  // Negation wraps modulo 2^64, so "-1" gives all ones, which the colour parser narrows to
  // 0xFFFFFFFF.
  return negative ? 0 - value : value;
}

}  // namespace

bool ParseBoolAttribute(std::string_view value) {
  // Exact "true" and "false" are answered without trimming; anything else is trimmed of spaces and
  // compared ignoring case, so " TRUE " reads true and "1" reads false.
  if (value == "true" || value == "false") return value.size() == 4;  // as skins mostly write them
  return EqualsIgnoreCase(TrimSpaces(value), "true");
}

int ParseIntAttribute(std::string_view value) { return ParseCInt(value); }

RECT ParseRectAttribute(std::string_view value) {
  const auto [left, top, right, bottom] = ListNumbers<4>(value);
  return {left, top, right, bottom};
}

SIZE ParseSizeAttribute(std::string_view value) {
  const auto [cx, cy] = ListNumbers<2>(value);
  return {cx, cy};
}

DWORD ParseColorAttribute(std::string_view value) {
  // All eight digits must be hex: a non-digit stops the loop with digit at -1 and sends the text
  // to the general reader below; "#FF102030" gives 0xFF102030.
  if (value.size() == 9 && value[0] == '#') {  // the usual "#AARRGGBB", read at once
    DWORD color = 0;
    int digit = 0;
    for (size_t i = 1; i < value.size() && (digit = HexDigit(value[i])) >= 0; ++i)
      color = (color << 4) | static_cast<DWORD>(digit);
    if (digit >= 0) return color;
  }
  std::string_view text = TrimSpaces(value);
  // One leading '#' is dropped after trimming, so "#102030" misses the direct path and reads
  // 0x00102030, alpha 0.
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  return static_cast<DWORD>(ParseHexLikeStrtoul(text));
}

AttributeList ParseAttributeList(std::string_view list) {
  AttributeList pairs;
  // Each name and value is copied into a std::string, since the views ForEachAttribute hands over
  // point into list.
  ForEachAttribute(list,
                   [&](std::string_view name, std::string_view value) { pairs.emplace_back(name, value); });
  return pairs;
}

ImageSpec ParseImageSpec(std::string_view text) {
  ImageSpec image;
  // Text is read as keys only when it holds both '=' and a single quote; a list quoted only with
  // double quotes is kept whole as a file name.
  const bool keyed = text.find('=') != std::string_view::npos && text.find('\'') != std::string_view::npos;
  if (!keyed) {
    image.file = Trim(std::string(text));
    return image;
  }
  for (const auto& [rawKey, value] : ParseAttributeList(text)) {
    // Keys match in any case and values stay as written; unknown keys are skipped, and a repeated
    // key (or both file and res) leaves the last one read.
    const std::string key = AsciiLower(rawKey);
    if (key == "file" || key == "res")
      image.file = value;
    else if (key == "restype")
      image.resType = value;
    else if (key == "source")
      image.source = ParseRectAttribute(value);
    else if (key == "dest")
      image.dest = ParseRectAttribute(value);
    else if (key == "corner")
      image.corner = ParseRectAttribute(value);
    else if (key == "mask")
      image.mask = ParseColorAttribute(value);
    else if (key == "fade")
      image.fade = ParseIntAttribute(value);
    else if (key == "hole")
      image.hole = ParseBoolAttribute(value);
    else if (key == "xtiled")
      image.xTiled = ParseBoolAttribute(value);
    else if (key == "ytiled")
      image.yTiled = ParseBoolAttribute(value);
  }
  return image;
}

}  // namespace mousecfg
