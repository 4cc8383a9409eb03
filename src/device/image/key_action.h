#pragma once
// The 4-byte key action the mouse holds per button (type byte and three parameter bytes), the
// wire payload of commands 0x04 and 0x05.
#include <array>
#include <cstdint>

#include "config/record/mouse_config_record.h"

namespace mousecfg {

using DeviceKeyAction = std::array<std::uint8_t, 4>;

inline constexpr std::uint8_t kMacroActionType = 0x0A;
inline constexpr KeyFunctionCode kFirstBuiltinMacroCode = 100;
inline constexpr KeyFunctionCode kFireKeyCode = 102;
inline constexpr KeyFunctionCode kFirstShortcutMacroCode = 103;
inline constexpr KeyFunctionCode kLastBuiltinMacroCode = 110;
inline constexpr KeyFunctionCode kFirstUserMacroCode = 120;
inline constexpr KeyFunctionCode kLastUserMacroCode = 259;
inline constexpr KeyFunctionCode kFirstRecordedKeyCode = 260;  // 256 + HID keyboard usage

bool IsBuiltinMacroCode(KeyFunctionCode code);
bool IsUserMacroCode(KeyFunctionCode code);

// The action of a function that needs no macro: fixed functions (codes below 120) by the
// device's table, recorded keys (260 and above) as keyboard keys. Every other code, and fixed
// codes the device has no function for, give four zero bytes.
DeviceKeyAction FixedKeyAction(KeyFunctionCode code);

// Loop mode of a macro action from a macro's whole loop byte: 0 and 1 stand, any other value
// is 2 (repeat until the button is clicked again).
std::uint8_t MacroActionLoopMode(std::uint8_t loopByte);

}  // namespace mousecfg
