#pragma once
// What the environment asks of a program start: which devices (MOUSECFG_DEVICE) and which UI
// library (MOUSECFG_UI), and the UI script to play (MOUSECFG_UI_SCRIPT). Read once by the program
// entry on the UI thread.
#include <optional>
#include <string>

namespace mousecfg {

enum class DeviceMode {
  kReal,         // unset or empty: hidraw devices through hidapi, udev notices, no Bluetooth library
  kSim,          // "sim": the sample mouse on the cable
  kSimReceiver,  // "sim-receiver": the sample mouse through its receiver
  kSimBoth,      // "sim-both": both
  kSimBle,       // "sim-ble": no HID device; the simulated Bluetooth library
};

enum class UiMode {
  kDrawn,     // unset or empty: windows drawn on the screen
  kHeadless,  // "headless"
};

// nullopt for a value that names no mode.
std::optional<DeviceMode> ParseDeviceMode(const std::optional<std::string>& value);
std::optional<UiMode> ParseUiMode(const std::optional<std::string>& value);

// The lines said for a value that names no mode.
std::string UnknownDeviceModeLine(const std::string& value);
std::string UnknownUiModeLine(const std::string& value);

}  // namespace mousecfg
