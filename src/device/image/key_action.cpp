#include "device/image/key_action.h"

#include <algorithm>

namespace mousecfg {
namespace {

struct FixedAction {
  KeyFunctionCode code;
  DeviceKeyAction action;
};

// clang-format off
constexpr FixedAction kFixedActions[] = {
  {1, {0x01, 0x01}}, {2, {0x01, 0x04}}, {3, {0x01, 0x02}}, {4, {0x01, 0x08}}, {5, {0x01, 0x10}},
  {6, {0x08, 0x03}}, {11, {0x08, 0x01}}, {12, {0x08, 0x02}},
  {10, {0x06, 0x03}},
  {16, {0x07, 0x04}}, {17, {0x07, 0x02}}, {20, {0x07, 0x01}}, {21, {0x07, 0x01}}, {53, {0x07, 0x03}},
  {22, {0x09, 0x03}}, {50, {0x09, 0x01}}, {51, {0x09, 0x02}},
  {23, {0x09, 0x04, 0x00}}, {24, {0x09, 0x04, 0x01}}, {25, {0x09, 0x04, 0x02}}, {26, {0x09, 0x04, 0x03}},
  {27, {0x03, 0x01}}, {28, {0x03, 0x02}}, {52, {0x03, 0x03}},
  {29, {0x04, 0x23, 0x02}},  // AC Home
  {30, {0x04, 0x83, 0x01}},  // AL Consumer Control Configuration
  {31, {0x04, 0x8A, 0x01}},  // AL Email Reader
  {32, {0x04, 0xE9}}, {98, {0x04, 0xE9}},  // Volume Increment
  {33, {0x04, 0xEA}}, {99, {0x04, 0xEA}},  // Volume Decrement
  {34, {0x04, 0xB6}},        // Scan Previous Track
  {35, {0x04, 0xB5}},        // Scan Next Track
  {36, {0x04, 0xE2}},        // Mute
  {37, {0x04, 0xCD}},        // Play/Pause
  {38, {0x04, 0x92, 0x01}},  // AL Calculator
  {39, {0x04, 0xB7}},        // Stop
  {111, {0x04, 0x6F}}, {112, {0x04, 0x70}},  // Display Brightness Increment, Decrement
  {113, {0x0B, 0x01}}, {114, {0x0B, 0x81}},
  {115, {0x05, 0x01}}, {116, {0x05, 0x81}},
  {117, {0x02, 0x4B}}, {118, {0x02, 0x4E}},  // Page Up, Page Down
};
// clang-format on

}  // namespace

bool IsBuiltinMacroCode(KeyFunctionCode code) {
  return code >= kFirstBuiltinMacroCode && code <= kLastBuiltinMacroCode;
}

bool IsUserMacroCode(KeyFunctionCode code) {
  return code >= kFirstUserMacroCode && code <= kLastUserMacroCode;
}

DeviceKeyAction FixedKeyAction(KeyFunctionCode code) {
  if (code >= kFirstRecordedKeyCode) return {0x02, static_cast<std::uint8_t>(code & 0xFF)};
  const auto found = std::find_if(std::begin(kFixedActions), std::end(kFixedActions),
                                  [code](const FixedAction& entry) { return entry.code == code; });
  return found == std::end(kFixedActions) ? DeviceKeyAction{} : found->action;
}

std::uint8_t MacroActionLoopMode(std::uint8_t loopByte) { return loopByte <= 1 ? loopByte : 2; }

}  // namespace mousecfg
