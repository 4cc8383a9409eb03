#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace mousecfg {

// "06 00 81": two lower-case hex digits per byte, separated by single blanks.
std::string FormatHexBytes(std::span<const std::uint8_t> bytes);

}  // namespace mousecfg
