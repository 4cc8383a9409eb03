#include "macro/store/macro_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/text/text.h"

namespace mousecfg {

std::string NewGuidText(RandomSource& random) {
  std::array<uint8_t, 16> b{};
  if (!random.Fill(b)) throw GuidError();
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant 1
  const unsigned data1 = (unsigned{b[0]} << 24) | (unsigned{b[1]} << 16) | (unsigned{b[2]} << 8) | b[3];
  const unsigned data2 = (unsigned{b[4]} << 8) | b[5];
  const unsigned data3 = (unsigned{b[6]} << 8) | b[7];
  char text[37];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1, data2, data3,
                b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool IsNumberText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digitsStart = i;
  long long value = 0;
  const long long limit =
      negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    if (value > limit) return false;
  }
  if (i == digitsStart) return false;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i == text.size();
}

std::u16string NextNumberedName(const std::u16string& base, const std::vector<std::u16string>& names) {
  std::vector<long long> used;
  for (const auto& name : names) {
    if (name.compare(0, base.size(), base) != 0) continue;
    if (name.size() == base.size()) {
      used.push_back(-1);
      continue;
    }
    const std::string rest = Utf8ToAnsi(Utf16ToUtf8(std::u16string_view(name).substr(base.size())));
    if (IsNumberText(rest)) used.push_back(std::strtoll(rest.c_str(), nullptr, 10));
  }
  if (used.empty()) return base;
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  long long n = -1;
  for (long long number : used) {
    if (number != n) break;
    ++n;
  }
  if (n == -1) return base;
  return base + Utf8ToUtf16(std::to_string(n));
}

}  // namespace mousecfg
