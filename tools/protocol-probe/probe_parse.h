#pragma once
// Numbers and bytes as probe scripts write them.
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace mousecfg {

// Decimal, or hexadecimal after 0x; nothing else (no sign, no blanks).
inline std::optional<std::uint32_t> ParseNumber(const std::string& word) {
  int base = 10;
  std::size_t start = 0;
  if (word.size() > 2 && word[0] == '0' && word[1] == 'x') {
    base = 16;
    start = 2;
  }
  if (start >= word.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = start; i < word.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (base == 10 ? !std::isdigit(c) : !std::isxdigit(c)) return std::nullopt;
    const int digit = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
    value = value * base + digit;
    if (value > 0x7FFFFFFF) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

inline std::optional<std::uint8_t> ParseByteNumber(const std::string& word) {
  const auto value = ParseNumber(word);
  if (!value || *value > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

// Exactly two hex digits.
inline std::optional<std::uint8_t> ParseHexByte(const std::string& word) {
  if (word.size() != 2 || !std::isxdigit(static_cast<unsigned char>(word[0])) ||
      !std::isxdigit(static_cast<unsigned char>(word[1]))) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(std::stoi(word, nullptr, 16));
}

}  // namespace mousecfg
