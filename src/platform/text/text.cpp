/*
 * Converts text between UTF-8, UTF-16 and code pages, and offers splitting, trimming, number
 * parsing and ASCII case-insensitive comparison. UTF-8 input is read through DecodeUtf8, which
 * turns each malformed sequence into U+FFFD, so the UTF-8 and UTF-16 results are well formed. Code
 * pages other than UTF-8 go through iconv, with the code page number mapped to an iconv name. The
 * process-wide ANSI code page sits in an atomic read by Utf8ToAnsi and AnsiToUtf8. Those two and
 * WideToUtf8 cut their input at the first zero character.
 */
#include "platform/text/text.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>

namespace mousecfg {
namespace {

// UTF-8 until SetAnsiCodePage is called. It is atomic so any thread may read or set it.
std::atomic<unsigned> g_ansiCodePage{kCodePageUtf8};

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point no greater than 0x10FFFF. For example, U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one code point at pos and advances pos. A malformed sequence yields U+FFFD and
// consumes its maximal valid prefix (at least one byte), as the Unicode standard recommends.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos++]);
  if (b0 < 0x80) return b0;
  int extra;
  char32_t cp;
  // The allowed range for the first continuation byte. It is narrowed after E0 and F0 to refuse
  // overlong forms, after ED to refuse surrogates, and after F4 to stay at or below U+10FFFF. C0,
  // C1, F5 to FF and stray continuation bytes take the else branch and consume one byte.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return kReplacement;
  }
  for (int i = 0; i < extra; ++i) {
    if (pos >= s.size()) return kReplacement;
    const auto b = static_cast<unsigned char>(s[pos]);
    // pos is not advanced here, so the bad byte starts the next decode. For example, E2 28 gives
    // U+FFFD and then '('.
    if (b < lo || b > hi) return kReplacement;
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
    ++pos;
  }
  return cp;
}

// Any other number becomes "CP<n>", e.g. 1252 gives "CP1252". Whether iconv knows that name
// decides whether conversion works at all.
std::string IconvName(unsigned codePage) {
  switch (codePage) {
    case kCodePageUtf8:
      return "UTF-8";
    case 1200:
      return "UTF-16LE";
    case 1201:
      return "UTF-16BE";
    case 20127:
      return "ASCII";
    case 28591:
      return "ISO-8859-1";
    default:
      return "CP" + std::to_string(codePage);
  }
}

class Iconv {
 public:
  // iconv_open returns (iconv_t)-1 on failure, which ok() tests; the destructor closes only a real
  // descriptor.
  Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts [in, in+len) as far as it can; returns false on a sequence it cannot convert,
  // leaving in/len at the offending position.
  bool Convert(const char*& in, size_t& len, std::string& out) {
    // Output goes through a 256-byte buffer. E2BIG only means the buffer filled up; its content is
    // already appended, so the loop goes on. Any other error, such as an unconvertible or
    // truncated sequence, resets the state and stops.
    char buffer[256];
    while (len > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      auto* inPtr = const_cast<char*>(in);
      const size_t r = iconv(cd_, &inPtr, &len, &outPtr, &outLeft);
      in = inPtr;
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (r == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

std::string CutAtZero(std::string_view s) {
  const auto z = s.find('\0');
  return std::string(z == std::string_view::npos ? s : s.substr(0, z));
}

template <typename Str>
std::vector<Str> SplitImpl(Str text, const Str& separator) {
  std::vector<Str> pieces;
  if (separator.empty()) {
    pieces.push_back(std::move(text));
    return pieces;
  }
  size_t start = 0;
  for (size_t p = text.find(separator); p != Str::npos; p = text.find(separator, start)) {
    pieces.push_back(text.substr(start, p - start));
    start = p + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

void SetAnsiCodePage(unsigned codePage) { g_ansiCodePage = codePage; }
unsigned AnsiCodePage() { return g_ansiCodePage; }

std::string SanitizeUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Rewrites each character, so "a\xFFb" becomes "a" U+FFFD "b".
  for (size_t pos = 0; pos < utf8.size();) AppendUtf8(out, DecodeUtf8(utf8, pos));
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    // A surrogate pair for code points above the BMP. U+1F600 gives 0xD83D 0xDE00.
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    // Only a high surrogate followed by a low one forms a pair. A lone surrogate of either kind
    // becomes U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string Utf8ToCodePage(std::string_view utf8, unsigned codePage) {
  // Sanitizing first means every position iconv stops at begins a valid UTF-8 sequence, so
  // DecodeUtf8 can skip exactly that one character.
  const std::string clean = SanitizeUtf8(utf8);
  if (codePage == kCodePageUtf8) return clean;
  Iconv cv(IconvName(codePage), "UTF-8");
  // An unknown code page name gives an empty result rather than unconverted text.
  if (!cv.ok()) return {};
  std::string out;
  const char* in = clean.data();
  size_t len = clean.size();
  // For example, "€" to ISO-8859-1 gives "?". The loop ends when Convert has consumed all input.
  while (!cv.Convert(in, len, out)) {
    // The code page lacks this character: one '?' for the whole UTF-8 sequence.
    out += '?';
    size_t pos = static_cast<size_t>(in - clean.data());
    DecodeUtf8(clean, pos);
    len -= pos - static_cast<size_t>(in - clean.data());
    in = clean.data() + pos;
  }
  return out;
}

std::string CodePageToUtf8(std::string_view bytes, unsigned codePage) {
  if (codePage == kCodePageUtf8) return SanitizeUtf8(bytes);
  Iconv cv("UTF-8", IconvName(codePage));
  if (!cv.ok()) return {};
  std::string out;
  const char* in = bytes.data();
  size_t len = bytes.size();
  // Each byte iconv rejects becomes one U+FFFD, and conversion resumes at the next byte.
  while (!cv.Convert(in, len, out)) {
    AppendUtf8(out, kReplacement);
    ++in;
    --len;
  }
  return out;
}

std::vector<std::string> SplitString(std::string text, std::string separator) {
  return SplitImpl(std::move(text), separator);
}

std::vector<std::u16string> SplitString(std::u16string text, std::u16string separator) {
  return SplitImpl(std::move(text), separator);
}

// Only spaces are removed; tabs stay.
std::string TrimLeft(std::string text) {
  const auto first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  return text;
}

std::string TrimRight(std::string text) {
  const auto last = text.find_last_not_of(' ');
  // A text of only spaces leaves last at npos, so everything is erased.
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::string Trim(std::string text) { return TrimRight(TrimLeft(std::move(text))); }

// Returns a view into text, so the caller's string must outlive the result.
std::string_view TrimBlanksAndTabs(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Takes leading blanks and tabs, an optional '+' and at least one digit, and stops at the first
// non-digit: "12ab" gives 12, "-5" and "+" give nothing. Clamping at each step keeps the value
// from overflowing, so "99999999999" gives 2147483647.
std::optional<int> ParseTypedNumber(std::string_view text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return std::nullopt;
  if (text[i] == '+') ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
  return static_cast<int>(value);
}

std::string Utf8ToAnsi(std::string_view utf8) { return Utf8ToCodePage(CutAtZero(utf8), AnsiCodePage()); }

std::string AnsiToUtf8(std::string_view ansi) { return CodePageToUtf8(CutAtZero(ansi), AnsiCodePage()); }

std::string WideToUtf8(std::u16string_view wide) {
  const auto z = wide.find(u'\0');
  return Utf16ToUtf8(z == std::u16string_view::npos ? wide : wide.substr(0, z));
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

namespace {
// Folds only A to Z; bytes above 0x7F compare as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Compares folded bytes as unsigned values; a shorter text that is a prefix of the other sorts
// first, so "ab" < "ABC".
bool IgnoreCaseLess::operator()(std::string_view a, std::string_view b) const {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  return a.size() < b.size();
}

}  // namespace mousecfg
