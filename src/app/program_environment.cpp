/*
 * Turns the MOUSECFG_DEVICE and MOUSECFG_UI values into modes, and words the line said when a
 * value names none. An unset or empty value picks the default mode. A set value must match a name
 * exactly, case included; anything else gives nullopt for the caller to report.
 */
#include "app/program_environment.h"

#include <array>
#include <string_view>
#include <utility>

namespace mousecfg {
namespace {

constexpr std::array<std::pair<std::string_view, DeviceMode>, 4> kDeviceModes = {{
    {"sim", DeviceMode::kSim},
    {"sim-receiver", DeviceMode::kSimReceiver},
    {"sim-both", DeviceMode::kSimBoth},
    {"sim-ble", DeviceMode::kSimBle},
}};

}  // namespace

std::optional<DeviceMode> ParseDeviceMode(const std::optional<std::string>& value) {
  if (!value || value->empty()) return DeviceMode::kReal;
  // Case-sensitive: "SIM" or "sim " names no mode.
  for (const auto& [name, mode] : kDeviceModes)
    if (*value == name) return mode;
  return std::nullopt;
}

std::optional<UiMode> ParseUiMode(const std::optional<std::string>& value) {
  if (!value || value->empty()) return UiMode::kDrawn;
  if (*value == "headless") return UiMode::kHeadless;
  return std::nullopt;
}

std::string UnknownDeviceModeLine(const std::string& value) {
  return "mousecfg: MOUSECFG_DEVICE=" + value +
         " is none of sim, sim-receiver, sim-both, sim-ble (unset: the real devices)";
}

std::string UnknownUiModeLine(const std::string& value) {
  return "mousecfg: MOUSECFG_UI=" + value + " is not headless (unset: drawn windows)";
}

}  // namespace mousecfg
