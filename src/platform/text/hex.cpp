/*
 * Converts between bytes and blank-separated hex pairs. FormatHexBytes looks up two characters per
 * byte in a 16-digit table. HexTextToBytes cuts the text at single blanks and builds each byte
 * from the first two characters of each token.
 */
#include "platform/text/hex.h"

namespace mousecfg {
namespace {

// Chosen so that 16 * 16 + 16 = 272 wraps to 0x10 in the uint8_t cast on a token such as "GG".
constexpr int kNotADigit = 16;

int DigitValue(std::string_view token, std::size_t at) {
  if (at >= token.size()) return kNotADigit;
  const char c = token[at];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return kNotADigit;
}

}  // namespace

std::string FormatHexBytes(std::span<const std::uint8_t> bytes, HexLetters letters) {
  const char* digits = letters == HexLetters::kUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  // Two digits and a blank for each byte, which is one character more than the text needs.
  text.reserve(bytes.size() * 3);
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

std::size_t HexTextToBytes(std::string_view text, std::span<std::uint8_t> destination) {
  std::size_t written = 0;
  std::size_t start = 0;
  while (written < destination.size()) {
    const std::size_t blank = text.find(' ', start);
    const std::string_view token =
        text.substr(start, blank == std::string_view::npos ? text.npos : blank - start);
    // "0A" gives 16 * 0 + 10 = 10. Characters past the second are ignored, so "0ABC" also gives
    // 0x0A.
    destination[written++] = static_cast<std::uint8_t>(16 * DigitValue(token, 0) + DigitValue(token, 1));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return written;
}

}  // namespace mousecfg
