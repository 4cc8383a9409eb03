#include "platform/keyboard/keyboard_layout.h"

#include <atomic>
#include <string_view>

namespace mousecfg {
namespace {

struct TypingRow {
  uint32_t firstScanCode;
  std::u16string_view characters;
};

// The main typing block of a US keyboard, unshifted.
constexpr TypingRow kUsRows[] = {
    {0x02, u"1234567890-="},
    {0x10, u"qwertyuiop[]"},
    {0x1E, u"asdfghjkl;'`"},
    {0x2B, u"\\zxcvbnm,./"},
};

const UsKeyboardLayout kUsLayout;
std::atomic<const KeyboardLayout*> g_layout{&kUsLayout};

}  // namespace

std::optional<char16_t> UsKeyboardLayout::CharacterOf(uint32_t scanCode) const {
  for (const auto& row : kUsRows) {
    if (scanCode >= row.firstScanCode && scanCode - row.firstScanCode < row.characters.size())
      return row.characters[scanCode - row.firstScanCode];
  }
  return std::nullopt;
}

const KeyboardLayout& CurrentKeyboardLayout() { return *g_layout.load(); }

ScopedKeyboardLayout::ScopedKeyboardLayout(const KeyboardLayout& layout)
    : previous_(g_layout.exchange(&layout)) {}

ScopedKeyboardLayout::~ScopedKeyboardLayout() { g_layout.store(previous_); }

char16_t UpperCaseKeyCharacter(char16_t c) {
  const auto minus = [c](int offset) { return static_cast<char16_t>(c - offset); };
  if (c >= u'a' && c <= u'z') return minus(0x20);
  if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return minus(0x20);
  if (c == 0x00FF) return 0x0178;
  if (c == 0x0131) return u'I';
  if (c == 0x017F) return u'S';
  // Latin Extended-A: pairs of upper and lower case, lower case odd or even by block.
  if (c >= 0x0100 && c <= 0x0137 && (c & 1)) return minus(1);
  if (c >= 0x0139 && c <= 0x0148 && !(c & 1)) return minus(1);
  if (c >= 0x014A && c <= 0x0177 && (c & 1)) return minus(1);
  if (c >= 0x0179 && c <= 0x017E && !(c & 1)) return minus(1);
  // Greek.
  if (c == 0x03C2) return 0x03A3;
  if (c >= 0x03B1 && c <= 0x03CB) return minus(0x20);
  if (c == 0x03AC) return 0x0386;
  if (c >= 0x03AD && c <= 0x03AF) return minus(0x25);
  if (c == 0x03CC) return 0x038C;
  if (c >= 0x03CD && c <= 0x03CE) return minus(0x3F);
  // Cyrillic.
  if (c >= 0x0430 && c <= 0x044F) return minus(0x20);
  if (c >= 0x0450 && c <= 0x045F) return minus(0x50);
  return c;
}

}  // namespace mousecfg
