#pragma once
// The device's answers to reads over the Bluetooth link. There a read only sends its command;
// the mouse's answer report arrives later as a Bluetooth event (code 0x600 + the request kind)
// whose text HandleBleStatusReport decodes and stores where the program keeps each value: in the
// mouse page's record and fields, or, where the cable read leaves it, in the request block. What
// the main window must show or refresh in its windows comes back as a BleStatusUpdate.
//
// Runs on the UI thread. The record and the page fields are written without a lock, as on the
// cable; the request block only under the link's RequestMutex. The lighting header answer sends
// the read of the mode block from here.
#include <cstdint>
#include <optional>
#include <string_view>

#include "device/ble/ble_answer_targets.h"
#include "device/ble/ble_battery.h"

namespace mousecfg {

// Answer texts are decoded into this many zeroed bytes; the answer itself starts at byte 9.
inline constexpr std::size_t kBleAnswerBufferSize = 64;

// What the main window does after an answer, in this order.
struct BleStatusUpdate {
  bool refreshAdvancedPage = false;       // MousePage::RefreshAdvancedPage
  std::optional<int> dpiToastMax;         // the DPI toast's maximum (CPopPush::SetDpiMax)
  std::optional<bool> inCharge;           // "in_charge" shown (true) or hidden
  std::optional<BatteryDisplay> battery;  // shown; bleBatteryPending is then cleared
  bool showSensorOptionsByChip = false;   // MousePage::ShowSensorOptionsByChip
  bool operator==(const BleStatusUpdate&) const = default;
};

// kind: the low four bits of the event code. Within a kind the answer is read by the request
// block's SubKind or LightingReadPart as they stand now (normally those of the read that asked).
// batteryPending: the main window's bleBatteryPending; the link-state answer then shows the level.
// The link-state answer also takes the chip index (MouseConfigModel::TakeChipIndex, which reads
// the device description again), so the main window only refreshes what it shows.
// Values out of range are left out: a current profile above 2 counts as 0, a current DPI level
// byte of 0 or above 8 and a brightness byte above 6 leave their fields as they were, and only
// existing DPI levels, lighting modes and colour slots are written.
BleStatusUpdate HandleBleStatusReport(const BleAnswerTargets& page, std::string_view text, int kind,
                                      bool batteryPending);

}  // namespace mousecfg
