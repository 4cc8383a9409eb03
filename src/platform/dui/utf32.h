#pragma once
// Text as a sequence of characters (code points), for code that counts, moves over or sets them
// one by one: the edit's caret, the drawn text's runs. Any thread.
#include <string>
#include <string_view>

namespace mousecfg {

std::u32string Utf8ToUtf32(std::string_view utf8);
std::string Utf32ToUtf8(std::u32string_view text);

}  // namespace mousecfg
