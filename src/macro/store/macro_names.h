#pragma once
// GUID texts and the numbered names that keep group and macro names unique.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random/random.h"

namespace mousecfg {

struct GuidError : std::runtime_error {
  GuidError() : std::runtime_error("generate guid failed!") {}
};

// A new random GUID: 36 upper-case hexadecimal characters with four hyphens, no braces.
// Throws GuidError when the random source fails.
std::string NewGuidText(RandomSource& random);

// True when the whole text is one decimal 32-bit integer: optional blanks, an optional sign,
// digits, optional trailing blanks, nothing else, no overflow.
bool IsNumberText(std::string_view text);

// base when no name is base or base followed by a number; otherwise base followed by the lowest
// number from 0 on that the names do not use (the base itself counts as the number -1).
std::u16string NextNumberedName(const std::u16string& base, const std::vector<std::u16string>& names);

}  // namespace mousecfg
