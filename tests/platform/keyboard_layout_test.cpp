/*
 * Checks the keyboard-layout interface: the built-in UsKeyboardLayout, the current-layout slot
 * that a ScopedKeyboardLayout replaces for its lifetime, and UpperCaseKeyCharacter.
 * CurrentKeyboardLayout is the US layout unless a scope has installed another.
 */
#include "platform/keyboard/keyboard_layout.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

struct LayoutCase {
  uint32_t scanCode;
  std::optional<char16_t> character;
};

// Letters come back lower case. Escape, Backspace, Tab, Enter, Space, modifiers, keypad keys,
// 0x56, the 0xF0 mouse code and extended codes give no character, and so do 0 and 0xFFFFFFFF.
TEST(UsKeyboardLayoutTest, TypesOnlyInTheMainTypingBlock) {
  const LayoutCase cases[] = {
      {0x01, std::nullopt},   {0x02, u'1'},           {0x0B, u'0'},         {0x0D, u'='},
      {0x0E, std::nullopt},   {0x0F, std::nullopt},   {0x10, u'q'},         {0x1B, u']'},
      {0x1C, std::nullopt},   {0x1D, std::nullopt},   {0x1E, u'a'},         {0x27, u';'},
      {0x28, u'\''},          {0x29, u'`'},           {0x2A, std::nullopt}, {0x2B, u'\\'},
      {0x2C, u'z'},           {0x35, u'/'},           {0x36, std::nullopt}, {0x37, std::nullopt},
      {0x39, std::nullopt},   {0x47, std::nullopt},   {0x56, std::nullopt}, {0xF0, std::nullopt},
      {0xE01E, std::nullopt}, {0xE035, std::nullopt}, {0x0, std::nullopt},  {0xFFFFFFFF, std::nullopt},
  };
  const UsKeyboardLayout us;
  for (const auto& c : cases) EXPECT_EQ(us.CharacterOf(c.scanCode), c.character) << std::hex << c.scanCode;
}

// Types only 'a' on 0x10, so it can be told apart from the US layout, where 0x10 types 'q'.
class OneKeyLayout final : public KeyboardLayout {
 public:
  std::optional<char16_t> CharacterOf(uint32_t scanCode) const override {
    if (scanCode == 0x10) return u'a';
    return std::nullopt;
  }
};

// While a layout is installed, every lookup goes to it alone, with no fallback to US for keys it
// leaves out (0x1E gives nothing). When the scope ends, the US answer returns.
TEST(CurrentKeyboardLayoutTest, InstalledLayoutHoldsForItsScopeOnly) {
  EXPECT_EQ(CurrentKeyboardLayout().CharacterOf(0x10), u'q');
  {
    const OneKeyLayout layout;
    const ScopedKeyboardLayout scope(layout);
    EXPECT_EQ(CurrentKeyboardLayout().CharacterOf(0x10), u'a');
    EXPECT_EQ(CurrentKeyboardLayout().CharacterOf(0x1E), std::nullopt);
  }
  EXPECT_EQ(CurrentKeyboardLayout().CharacterOf(0x10), u'q');
}

TEST(UpperCaseKeyCharacterTest, LettersOfCommonScriptsAndNothingElse) {
  const std::pair<char16_t, char16_t> cases[] = {
      {u'a', u'A'},           {u'z', u'Z'},           {u'A', u'A'},           {u'1', u'1'},
      {u'[', u'['},           {u'^', u'^'},           {u'\u00e9', u'\u00c9'}, {u'\u00e0', u'\u00c0'},
      {u'\u00fe', u'\u00de'}, {u'\u00df', u'\u00df'}, {u'\u00f7', u'\u00f7'}, {u'\u00ff', u'\u0178'},
      {u'\u0105', u'\u0104'}, {u'\u0104', u'\u0104'}, {u'\u0131', u'I'},      {u'\u0142', u'\u0141'},
      {u'\u0141', u'\u0141'}, {u'\u0151', u'\u0150'}, {u'\u017e', u'\u017d'}, {u'\u03b1', u'\u0391'},
      {u'\u03c2', u'\u03a3'}, {u'\u03c9', u'\u03a9'}, {u'\u03ac', u'\u0386'}, {u'\u03ce', u'\u038f'},
      {u'\u0430', u'\u0410'}, {u'\u044f', u'\u042f'}, {u'\u0451', u'\u0401'}, {u'\u0456', u'\u0406'},
      {u'\u4e2d', u'\u4e2d'},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(static_cast<int>(UpperCaseKeyCharacter(in)), static_cast<int>(out))
        << std::hex << static_cast<int>(in);
}

}  // namespace
}  // namespace mousecfg
