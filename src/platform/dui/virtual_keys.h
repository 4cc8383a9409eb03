#pragma once
// Virtual key codes beyond the few in window_messages.h (the Win32 values), for the keys the
// controls and the keyboard translation of the drawn windows name.
#include "platform/dui/window_messages.h"

namespace mousecfg {

inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;

// The characters that Ctrl with a letter types (what an edit reads as select all, copy, cut, paste).
inline constexpr char32_t kCtrlA = 0x01;
inline constexpr char32_t kCtrlC = 0x03;
inline constexpr char32_t kCtrlV = 0x16;
inline constexpr char32_t kCtrlX = 0x18;

}  // namespace mousecfg
