#pragma once
// The keyboard layout that names keys: which character a key types with no modifier down.
// The program uses a fixed US layout unless another one is installed (tests install their own).
#include <cstdint>
#include <optional>

namespace mousecfg {

class KeyboardLayout {
 public:
  virtual ~KeyboardLayout() = default;
  // The character the key with this scan code types with no modifier down (a dead key counts
  // with its own character), or nullopt when it types none.
  virtual std::optional<char16_t> CharacterOf(uint32_t scanCode) const = 0;
};

// The US layout, giving a character only for the main typing block (digits row, the three
// letter rows and their punctuation); every other key types nothing here.
class UsKeyboardLayout final : public KeyboardLayout {
 public:
  std::optional<char16_t> CharacterOf(uint32_t scanCode) const override;
};

// The installed layout; the US layout when none is installed.
const KeyboardLayout& CurrentKeyboardLayout();

// Installs a layout for its own lifetime and puts the previous one back afterwards.
class ScopedKeyboardLayout {
 public:
  explicit ScopedKeyboardLayout(const KeyboardLayout& layout);
  ~ScopedKeyboardLayout();
  ScopedKeyboardLayout(const ScopedKeyboardLayout&) = delete;
  ScopedKeyboardLayout& operator=(const ScopedKeyboardLayout&) = delete;

 private:
  const KeyboardLayout* previous_;
};

// Upper case of a key character as a key cap shows it: ASCII, Latin-1, Latin Extended-A, Greek
// and Cyrillic letters; every other character is returned as it is.
char16_t UpperCaseKeyCharacter(char16_t c);

}  // namespace mousecfg
