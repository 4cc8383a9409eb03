#include "platform/text/hex.h"

#include <gtest/gtest.h>

#include <vector>

namespace mousecfg {
namespace {

TEST(HexTextToBytes, DecodesTokensOfEitherCaseAndGivesOtherCharactersTheirFixedValue) {
  struct Case {
    const char* text;
    std::size_t capacity;
    std::vector<std::uint8_t> bytes;  // what was written
  };
  const Case cases[] = {
      {"06 0a FF", 8, {0x06, 0x0A, 0xFF}},
      {"", 8, {0x10}},    // the empty rest is a token: two missing digits
      {"1", 8, {0x20}},   // a missing second digit counts 16
      {"GG", 8, {0x10}},  // (16 * 16 + 16) modulo 256
      {"5G", 8, {0x60}},
      {"01  02", 8, {0x01, 0x10, 0x02}},  // a double blank holds an empty token
      {"01 02 ", 8, {0x01, 0x02, 0x10}},  // so does a blank at the end
      {"0123 45", 8, {0x01, 0x45}},       // only the first two characters of a token count
      {"01 02 03 04", 2, {0x01, 0x02}},   // tokens beyond the capacity are ignored
      {"01 02", 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> destination(c.capacity + 1, 0xEE);  // one guard byte
    const std::size_t written = HexTextToBytes(c.text, std::span(destination).first(c.capacity));
    EXPECT_EQ(destination.back(), 0xEE) << "wrote past the capacity: \"" << c.text << '"';
    destination.resize(written);
    EXPECT_EQ(destination, c.bytes) << '"' << c.text << "\" into " << c.capacity;
  }
}

TEST(HexTextToBytes, ReadsBackWhatFormatHexBytesWrote) {
  const std::vector<std::uint8_t> bytes{0x00, 0x5A, 0xA5, 0xFF, 0x81};
  for (const HexLetters letters : {HexLetters::kLower, HexLetters::kUpper}) {
    const std::string text = FormatHexBytes(bytes, letters);
    std::vector<std::uint8_t> back(bytes.size());
    EXPECT_EQ(HexTextToBytes(text, back), bytes.size());
    EXPECT_EQ(back, bytes) << text;
  }
  EXPECT_EQ(FormatHexBytes(bytes, HexLetters::kUpper), "00 5A A5 FF 81");
  EXPECT_EQ(FormatHexBytes(bytes), "00 5a a5 ff 81");
}

}  // namespace
}  // namespace mousecfg
