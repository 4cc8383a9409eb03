#pragma once
// Window messages the device layer sends to the main window (numbers are WM_USER + n).
// WM_DEVICECHANGE itself is the UI library's standard message.
#include "platform/dui/window_messages.h"

namespace mousecfg {

inline constexpr unsigned kWmUser = WM_USER;
// wParam of WM_DEVICECHANGE; the notice travels as a DeviceNoticePayload.
inline constexpr unsigned kDeviceArrival = 0x8000;
inline constexpr unsigned kDeviceRemoveComplete = 0x8004;

// wParam = page key number * 256 + value, lParam = device index.
inline constexpr unsigned WM_DeviceDpiKey = kWmUser + 1007;
inline constexpr unsigned WM_DeviceProfileKey = kWmUser + 1008;
inline constexpr unsigned WM_DeviceLedKey = kWmUser + 1016;
inline constexpr unsigned WM_DeviceRateKey = kWmUser + 1017;
// wParam: whether the link changed (then the pages follow the link whatever the poll finds);
// lParam: a full check (the sensor chip is read too, and a receiver whose read fails counts as
// unlinked) or the light check of the poll timer. An input report that changes the link sends
// kStatusPollLinkChanged, with a full check from a receiver.
inline constexpr unsigned WM_DeviceStatusPoll = kWmUser + 1029;
inline constexpr unsigned kStatusPollLinkSame = 0;
inline constexpr unsigned kStatusPollLinkChanged = 1;
inline constexpr unsigned kStatusPollLightCheck = 0;
inline constexpr unsigned kStatusPollFullCheck = 1;
// wParam 0, lParam = device index; the new value is the hub's ReportedDpi.
inline constexpr unsigned WM_DeviceDpiChanged = kWmUser + 1045;
// A receiver lost its wireless link: try the Bluetooth connection unless an attempt runs.
inline constexpr unsigned WM_BleConnectRequest = kWmUser + 1050;

}  // namespace mousecfg
