// Keys of the drawn windows as the program's key handling reads them.
#include "platform/render/key_table.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

// Each KeyCode holds the scan code, the extended flag and the virtual key.
TEST(KeyTableTest, KeysGiveScanCodeExtendedFlagAndVirtualKey) {
  struct Case {
    const char* name;
    SDL_Scancode sdl;
    KeyCode key;
  };
  // Left and right Ctrl, like Enter and keypad Enter, share a scan code and differ only in the
  // extended flag. Right and keypad 6 share a scan code but differ in both flag and virtual key.
  const Case cases[] = {
      {"A", SDL_SCANCODE_A, {0x1E, false, 'A'}},
      {"right Ctrl", SDL_SCANCODE_RCTRL, {0x1D, true, 0x11}},
      {"left Ctrl", SDL_SCANCODE_LCTRL, {0x1D, false, 0x11}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, {0x1C, true, 0x0D}},
      {"Enter", SDL_SCANCODE_RETURN, {0x1C, false, 0x0D}},
      {"Right", SDL_SCANCODE_RIGHT, {0x4D, true, 0x27}},
      {"keypad 6", SDL_SCANCODE_KP_6, {0x4D, false, 0x66}},
      {"F12", SDL_SCANCODE_F12, {0x58, false, 0x7B}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromSdlScancode(c.sdl), c.key) << c.name;
  // A key with no entry in the table gives no code at all.
  EXPECT_EQ(KeyFromSdlScancode(SDL_SCANCODE_AUDIOMUTE), std::nullopt);
}

}  // namespace
}  // namespace mousecfg
