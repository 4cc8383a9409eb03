/*
 * Converts between UTF-8 and code points by way of the UTF-16 helpers, joining or splitting
 * surrogate pairs.
 */
#include "platform/dui/utf32.h"

#include "platform/text/text.h"

namespace mousecfg {

std::u32string Utf8ToUtf32(std::string_view utf8) {
  const std::u16string u16 = Utf8ToUtf16(utf8);
  std::u32string out;
  for (size_t i = 0; i < u16.size(); ++i) {
    char32_t c = u16[i];
    // A high surrogate that no low one follows is kept as a code point of its own.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < u16.size() && u16[i + 1] >= 0xDC00 && u16[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (u16[++i] - 0xDC00);
    out.push_back(c);
  }
  return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
  std::u16string u16;
  for (char32_t c : text) {
    if (c >= 0x10000) {
      // For example 0x1F600 splits into 0xD83D and 0xDE00.
      u16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      u16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      u16.push_back(static_cast<char16_t>(c));
    }
  }
  return Utf16ToUtf8(u16);
}

}  // namespace mousecfg
