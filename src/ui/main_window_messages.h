#pragma once
// Every custom window message of the main window (WM_USER + n), in one place. The lower layers keep
// the numbers they define (the UI library's menu command, the device layer's device events); this
// header includes them and names the rest, and checks at compile time that no two numbers collide.
// Senders on any thread post or send these to the main window; the main window handles them on the
// UI thread.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "device/events/device_messages.h"
#include "platform/dui/menu.h"
#include "platform/dui/notify.h"
#include "platform/dui/window_messages.h"
#include "platform/time/clock.h"

namespace mousecfg {

inline constexpr UINT WM_TrayNotify = WM_USER + 1;
// The tray and device menus: the UI library's menu window posts the item name as owned payload.
inline constexpr UINT WM_TrayMenuCommand = kMenuCommandMessage;
// A click on an item of a menu the main window forwards to the page shown; the item's name is the
// notification's payload.
inline constexpr std::string_view kMenuClickNotification = "MyMenuClick";
inline TNotifyUI MenuClickNotification(std::string item) {
  TNotifyUI msg;
  msg.sType = std::string(kMenuClickNotification);
  msg.payload = std::move(item);
  return msg;
}
inline constexpr UINT WM_ColorChosen = WM_USER + 1001;
inline constexpr UINT WM_MacroStepApplied = WM_USER + 1003;
inline constexpr UINT WM_KeyFunctionChosen = WM_USER + 1004;
inline constexpr UINT WM_RecordTabKey = WM_USER + 1005;
// Sent as the notification "WM_DeviceConfig" after a device page load: lParam 1 reload, 3 redraw.
inline constexpr UINT WM_DeviceConfig = WM_USER + 1010;
inline constexpr UINT WM_MacroStepCancelled = WM_USER + 1011;
inline constexpr UINT WM_CheckUpdate = WM_USER + 1013;
inline constexpr UINT WM_LanguageChosen = WM_USER + 1015;
inline constexpr UINT WM_AutoHideCheck = WM_USER + 1018;
inline constexpr UINT WM_MaxDataWarn = WM_USER + 1021;
inline constexpr UINT WM_MacroBindingsChanged = WM_USER + 1023;
// wParam = request kind in the low 7 bits, bit 7 = write the whole profile; lParam = profile.
inline constexpr UINT WM_DeviceWrite = WM_USER + 1027;
inline constexpr UINT WM_ApplyMacroEdit = WM_USER + 1030;
inline constexpr UINT WM_SettingClosed = WM_USER + 1032;
inline constexpr UINT WM_ShowOverlay = WM_USER + 1033;
inline constexpr UINT WM_MessageBoxClosed = WM_USER + 1034;
inline constexpr UINT WM_ApplyProgress = WM_USER + 1035;
inline constexpr UINT WM_SetPowerSaving = WM_USER + 1036;
inline constexpr UINT WM_SetSleepTime = WM_USER + 1037;
inline constexpr UINT WM_SetSensorOptions = WM_USER + 1038;
inline constexpr UINT WM_SetLiftOff = WM_USER + 1039;
inline constexpr UINT WM_RefreshLinkUi = WM_USER + 1040;
// lParam = event code, the payload text travels as an owned payload.
inline constexpr UINT WM_BleEvent = WM_USER + 1041;
inline constexpr UINT WM_SetPdTime = WM_USER + 1042;
// Sent as the notification "WM_RecordKey": wParam = scan code, 0xE000 added for extended keys.
inline constexpr UINT WM_RecordKey = WM_USER + 1043;
inline constexpr UINT WM_SetMoveWake = WM_USER + 1044;
inline constexpr UINT WM_ClosePromptClosed = WM_USER + 1046;
inline constexpr UINT WM_SetCloseConfig = WM_USER + 1047;
inline constexpr UINT WM_CloseConfirmed = WM_USER + 1048;
// Posted by the main window to itself kDeviceChangeSettleTime after a device change opened or
// closed a catalogue record: the active device is chosen again.
inline constexpr UINT WM_DeviceChangeSettled = WM_USER + 1052;
inline constexpr Millis kDeviceChangeSettleTime{1000};

namespace main_window_messages_detail {
inline constexpr std::array kAllMessages{
    WM_TrayNotify,           WM_TrayMenuCommand,    WM_ColorChosen,         WM_MacroStepApplied,
    WM_KeyFunctionChosen,    WM_RecordTabKey,       WM_DeviceDpiKey,        WM_DeviceProfileKey,
    WM_DeviceConfig,         WM_MacroStepCancelled, WM_CheckUpdate,         WM_LanguageChosen,
    WM_DeviceLedKey,         WM_DeviceRateKey,      WM_AutoHideCheck,       WM_MaxDataWarn,
    WM_MacroBindingsChanged, WM_DeviceWrite,        WM_DeviceStatusPoll,    WM_ApplyMacroEdit,
    WM_SettingClosed,        WM_ShowOverlay,        WM_MessageBoxClosed,    WM_ApplyProgress,
    WM_SetPowerSaving,       WM_SetSleepTime,       WM_SetSensorOptions,    WM_SetLiftOff,
    WM_RefreshLinkUi,        WM_BleEvent,           WM_SetPdTime,           WM_RecordKey,
    WM_SetMoveWake,          WM_DeviceDpiChanged,   WM_ClosePromptClosed,   WM_SetCloseConfig,
    WM_CloseConfirmed,       WM_BleConnectRequest,  WM_DeviceChangeSettled,
};
constexpr bool AllDistinct() {
  auto sorted = kAllMessages;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}
static_assert(AllDistinct(), "two main-window messages share a number");
}  // namespace main_window_messages_detail

}  // namespace mousecfg
