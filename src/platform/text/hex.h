#pragma once
// Bytes as hex text and back: the report texts the program hands the Bluetooth library and the
// payload texts of the library's events. Plain functions, any thread.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mousecfg {

enum class HexLetters { kLower, kUpper };

// "06 00 81": two hex digits per byte, separated by single blanks (no blank at the end).
std::string FormatHexBytes(std::span<const std::uint8_t> bytes, HexLetters letters = HexLetters::kLower);

// Decodes a payload text ("06 0A FF") into destination, one byte per token, and gives how many
// bytes it wrote. The text is cut at every single blank; the rest after the last blank is a token
// too, also when it is empty. Tokens beyond the destination's size are ignored. A token's byte is
// 16 * d(first character) + d(second character), modulo 256, where d is the digit's value (upper
// or lower case) and 16 for any other character or a missing one: "GG" and "" give 0x10, "1"
// gives 0x20.
std::size_t HexTextToBytes(std::string_view text, std::span<std::uint8_t> destination);

}  // namespace mousecfg
