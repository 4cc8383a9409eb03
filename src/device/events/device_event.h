#pragma once
// An event of the device's own buttons, queued by the producers (input threads, the Bluetooth key
// report) and turned into a window message by the dispatch thread.
namespace mousecfg {

enum DeviceEventType : int {
  kDpiKeyEvent = 1,
  kProfileKeyEvent = 2,
  kLightingKeyEvent = 3,
  kRateKeyEvent = 4,
  kDpiChangedEvent = 5,
};

struct DeviceEvent {
  int DeviceIndex = 0;  // catalogue record index; 0 for the Bluetooth link
  int Type = 0;         // DeviceEventType
  int KeyIndex = 0;     // device key 0..19; 0 for kDpiChangedEvent
  int Value = 0;        // a byte of the report
  bool operator==(const DeviceEvent&) const = default;
};

}  // namespace mousecfg
