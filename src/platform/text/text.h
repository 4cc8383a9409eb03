#pragma once
// Text conversions and the small string helpers every layer shares.
// Inside the program text is UTF-8 in std::string; UTF-16 (std::u16string) appears only where a
// file stores arrays of UTF-16 code units. The "ANSI code page" is one process-wide setting.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mousecfg {

inline constexpr unsigned kCodePageUtf8 = 65001;

// The process "ANSI code page" (default UTF-8). Any code page iconv knows as "CP<n>" works.
void SetAnsiCodePage(unsigned codePage);
unsigned AnsiCodePage();

// By-hand UTF-8 <-> UTF-16. Invalid sequences become U+FFFD; never throws on bad input.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string SanitizeUtf8(std::string_view utf8);

// Between UTF-8 and a code page. Into a code page, a character it lacks becomes '?'; from a
// code page, a byte sequence that is invalid there becomes U+FFFD. An unknown code page gives "".
std::string Utf8ToCodePage(std::string_view utf8, unsigned codePage);
std::string CodePageToUtf8(std::string_view bytes, unsigned codePage);

// Splits at every occurrence of separator; the rest after the last one is always a piece, also
// when empty. An empty separator gives the whole text as the only piece.
std::vector<std::string> SplitString(std::string text, std::string separator);
std::vector<std::u16string> SplitString(std::u16string text, std::u16string separator);

// Remove leading / trailing / both blanks (' ' only; tabs stay).
std::string TrimLeft(std::string text);
std::string TrimRight(std::string text);
std::string Trim(std::string text);
// The text without leading and trailing blanks and tabs (the whitespace of INI lines and HTTP
// header values).
std::string_view TrimBlanksAndTabs(std::string_view text);

// A number as a user types it into a numeric field: blanks and tabs, an optional '+', then the
// decimal digits up to the first other character (saturated at the int maximum). nullopt for a
// text with no digit there or with a minus sign: such a text names no value, so the field keeps
// the one it had.
std::optional<int> ParseTypedNumber(std::string_view text);

// Both stop at the first zero byte, as the zero-terminated originals did.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);
std::string WideToUtf8(std::u16string_view wide);

// ASCII-only case folding, enough for INI names and file names.
std::string AsciiLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// An ordering of names that ignores ASCII case (for maps looked up by any spelling).
struct IgnoreCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace mousecfg
