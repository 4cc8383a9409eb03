#include "pages/mouse/mouse_page_messages.h"

#include <algorithm>
#include <array>

#include "config/settings/record_options.h"
#include "platform/ini/ini.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr WPARAM kRequestKindMask = 0x7F;
constexpr WPARAM kPopupResultApplied = 1;

// The settings messages: the request kind each forwards and the page's flag it sets.
struct SettingMessage {
  UINT message;
  int kind;
  std::atomic<bool> ApplyPage::*pending;
};
const std::array<SettingMessage, 6> kSettingMessages = {{
    {WM_SetPowerSaving, ReqLighting, nullptr},
    {WM_SetSleepTime, ReqDeviceParam, &ApplyPage::sleepTimeChanged},
    {WM_SetPdTime, ReqDeviceParam, &ApplyPage::pdTimeChanged},
    {WM_SetSensorOptions, ReqDeviceParam, &ApplyPage::sensorOptionsChanged},
    {WM_SetLiftOff, ReqDeviceParam, &ApplyPage::liftOffChanged},
    {WM_SetMoveWake, ReqMiscOption, &ApplyPage::moveWakeChanged},
}};

// The popup results and the notifications they become.
struct PopupResult {
  UINT message;
  std::string_view notification;
};
constexpr std::array<PopupResult, 2> kPopupResults = {{
    {WM_KeyFunctionChosen, kKeyFunctionChosenNotification},
    {WM_ColorChosen, kColourChosenNotification},
}};

// A write of one part (or, with bit 7, a full synchronisation) of a profile; refused, not queued,
// while a device operation runs or no device is connected.
void OnDeviceWrite(const MousePageMessageContext& context, WPARAM wParam, LPARAM lParam) {
  MousePage& page = context.page;
  if (page.Busy() || !context.connected) {
    // A fire-key write that is dropped must not stay pending: the next one-part write would
    // write the fire keys in place of its own part. A running write owns the image; its flag
    // was not set for this request.
    if (!page.deviceBusy) page.deviceImage.FirePending = false;
    return;
  }
  page.pendingKind = static_cast<int>(wParam & kRequestKindMask);
  page.currentProfile = ProfileIndexOrFirst(lParam);
  page.StartApplyWorker((wParam & kFullWriteBit) != 0 ? ApplyScope::kFullProfile : ApplyScope::kOnePart);
}

// The power and sensor options: the record takes the values res/Set.ini holds, then the write of
// that part follows. Nothing happens while a device operation or a profile switch runs.
void OnSettingMessage(const MousePageMessageContext& context, const SettingMessage& setting) {
  MousePage& page = context.page;
  if (!page.Idle()) return;
  MouseConfigRecord& record = page.config.record;
  for (const set_ini::RecordOption& option : set_ini::kRecordOptions)
    record.*option.field = IniReadInt(context.setIniPath, set_ini::kSet, option.key);
  if (setting.pending) page.*setting.pending = true;
  context.window.SendMessage(WM_DeviceWrite, static_cast<WPARAM>(setting.kind), page.currentProfile);
}

}  // namespace

bool HandleMousePageMessage(const MousePageMessageContext& context, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  if (message == WM_DeviceWrite) {
    OnDeviceWrite(context, wParam, lParam);
    return true;
  }
  const auto setting = std::find_if(kSettingMessages.begin(), kSettingMessages.end(),
                                    [&](const SettingMessage& m) { return m.message == message; });
  if (setting != kSettingMessages.end()) {
    OnSettingMessage(context, *setting);
    return true;
  }
  const auto popup = std::find_if(kPopupResults.begin(), kPopupResults.end(),
                                  [&](const PopupResult& r) { return r.message == message; });
  if (popup == kPopupResults.end() || wParam != kPopupResultApplied) return false;
  TNotifyUI notification;
  notification.sType = std::string(popup->notification);
  notification.wParam = wParam;
  notification.lParam = lParam;
  context.page.Notify(notification);
  return true;
}

}  // namespace mousecfg
