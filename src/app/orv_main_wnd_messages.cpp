// The main window's custom window messages: the device's own buttons, device writes and the
// settings that lead to one, the start-up auto-hide check, and the overlays and indicators.
// Indices from a message (device, profile, DPI level) are checked before they index anything; an
// index out of range changes nothing.
#include <array>

#include "app/orv_main_wnd.h"
#include "config/settings/set_ini.h"
#include "platform/dui/resource_manager.h"
#include "platform/ini/ini.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr KeyFunctionCode kReportRateKeyCode = 10;
constexpr WPARAM kFullWriteBit = 0x80;
constexpr WPARAM kRequestKindMask = 0x7F;

int LowByte(WPARAM wParam) { return static_cast<int>(wParam & 0xFF); }

// The report rate the device reports (1, 2, 4 or 8 ms) -> the page's option.
std::optional<int> ReportRateOptionOf(int value) {
  switch (value) {
    case 1:
      return 3;
    case 2:
      return 2;
    case 4:
      return 1;
    case 8:
      return 0;
    default:
      return std::nullopt;
  }
}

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

// The [Set] option keys the settings window and the mouse page share, and their record fields.
struct SetOption {
  std::string_view key;
  int MouseConfigRecord::*field;
};
const std::array<SetOption, 8> kSetOptions = {{
    {set_ini::kSavePowerSelect, &MouseConfigRecord::SavePowerSelect},
    {set_ini::kSleepTime, &MouseConfigRecord::SleepTime},
    {set_ini::kPDTime, &MouseConfigRecord::PDTime},
    {set_ini::kStraightLineCorrectEn, &MouseConfigRecord::StraightLineCorrectEn},
    {set_ini::kRippleCtrlEn, &MouseConfigRecord::RippleCtrlEn},
    {set_ini::kSmoothLineEn, &MouseConfigRecord::SmoothLineEn},
    {set_ini::kMoveWakeEn, &MouseConfigRecord::MoveWakeEn},
    {set_ini::kLODHeight, &MouseConfigRecord::LODHeight},
}};

}  // namespace

LRESULT COrvMainWnd::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = HandleStandardMessage(message, wParam, lParam);
  if (handled || HandleDeviceMessage(message, wParam, lParam) || OnSettingMessage(message)) return 0;
  switch (message) {
    case WM_DeviceWrite:
      OnDeviceWrite(wParam, lParam);
      break;
    case WM_AutoHideCheck:
      OnAutoHideCheck();
      break;
    case WM_ApplyMacroEdit:
      OnApplyMacroEdit();
      break;
    case WM_MacroBindingsChanged:
      OnMacroBindingsChanged();
      break;
    case WM_SettingClosed:
      OnSettingClosed();
      break;
    case WM_ShowOverlay:
      OnShowOverlay(wParam);
      break;
    case WM_ApplyProgress:
      OnApplyProgress(wParam, lParam);
      break;
    default:
      break;
  }
  return 0;
}

bool COrvMainWnd::HandleDeviceMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DeviceDpiKey:
      OnDeviceDpiKey(wParam, lParam);
      return true;
    case WM_DeviceProfileKey:
      OnDeviceProfileKey(wParam, lParam);
      return true;
    case WM_DeviceLedKey:
      OnDeviceLedKey(wParam, lParam);
      return true;
    case WM_DeviceRateKey:
      OnDeviceRateKey(wParam, lParam);
      return true;
    default:
      return false;
  }
}

// A DPI level chosen on the device. The toast comes with its own part of the program.
void COrvMainWnd::OnDeviceDpiKey(WPARAM wParam, LPARAM lParam) {
  const DeviceRecord* device = RecordOf(lParam);
  const int level = LowByte(wParam) - 1;
  if (!device || level < 0 || level >= kDpiLevelCount) return;
  if ((DeviceSlot == lParam && device->DevType == kDevTypeMouse) || link_.BleLinkActive != 0)
    mousePage_->SelectDpiLevel(level);
  if (IsUsable(*device)) mousePage_->config.record.dpiProfiles[ProfileIndex()].cruseldpi = level;
}

// A profile chosen on the device: the page shows it and a full synchronisation follows.
void COrvMainWnd::OnDeviceProfileKey(WPARAM wParam, LPARAM lParam) {
  const DeviceRecord* device = RecordOf(lParam);
  if (!device) return;
  int profile = LowByte(wParam);
  if (profile >= kProfileCount) profile = 0;
  if (DeviceSlot == lParam && device->DevType == kDevTypeMouse) mousePage_->SelectProfile(profile);
  mousePage_->profileFromDeviceKey = true;
  StartApplyRun(ApplyScope::kFullProfile);
  if (IsUsable(*device)) mousePage_->config.record.curporfile = profile;
}

// A lighting mode chosen on the device, by the device's mode number.
void COrvMainWnd::OnDeviceLedKey(WPARAM wParam, LPARAM lParam) {
  const DeviceRecord* device = RecordOf(lParam);
  if (!device || !IsUsable(*device) || device->DevType != kDevTypeMouse) return;
  int mode = 0;
  for (const auto& [index, deviceMode] : hub_.Maps().LedEventMap()) {
    if (deviceMode == LowByte(wParam)) {
      mode = index;
      break;
    }
  }
  if (mode < 0 || mode >= kLedModeCount) return;
  mousePage_->config.record.ledModes[ProfileIndex()][0].curselmode = mode;
  mousePage_->SelectLedMode(mode);
}

// A report rate chosen on the device: only from an open cable or receiver whose key carries the
// report-rate function.
void COrvMainWnd::OnDeviceRateKey(WPARAM wParam, LPARAM lParam) {
  const DeviceRecord* device = RecordOf(lParam);
  if (!device || device->IsOpen == 0 || device->DevType != kDevTypeMouse) return;
  const int key = static_cast<int>(wParam / 256);
  const auto keys = hub_.Maps().KeyIndexMap();
  if (keys.find(key) == keys.end()) return;
  MouseConfigRecord& record = mousePage_->config.record;
  const int p = ProfileIndex();
  if (p >= static_cast<int>(record.keyMaps.size())) return;
  const auto entry = record.keyMaps[p].find(KeyButtonName(key));
  if (entry == record.keyMaps[p].end() || entry->second.functionCode != kReportRateKeyCode) return;
  const auto option = ReportRateOptionOf(LowByte(wParam));
  if (!option) return;
  record.dpiProfiles[p].rateusbvalue = *option;
  mousePage_->SelectReportRateOption(*option);
}

// A write of one part (or, with bit 7, a full synchronisation) of a profile; refused, not queued,
// while a device operation runs or no device is connected.
void COrvMainWnd::OnDeviceWrite(WPARAM wParam, LPARAM lParam) {
  if (mousePage_->deviceBusy != 0 || Connected == 0) return;
  mousePage_->pendingKind = static_cast<int>(wParam & kRequestKindMask);
  mousePage_->currentProfile = lParam >= 0 && lParam < kProfileCount ? static_cast<int>(lParam) : 0;
  StartApplyRun((wParam & kFullWriteBit) != 0 ? ApplyScope::kFullProfile : ApplyScope::kOnePart);
}

// The power and sensor options: the record takes the values res/Set.ini holds, then the write
// of that part follows. Nothing happens while a device operation or a profile switch runs.
bool COrvMainWnd::OnSettingMessage(UINT message) {
  const auto found = std::find_if(kSettingMessages.begin(), kSettingMessages.end(),
                                  [&](const SettingMessage& m) { return m.message == message; });
  if (found == kSettingMessages.end()) return false;
  if (mousePage_->deviceBusy != 0 || mousePage_->profileSwitchPending != 0) return true;
  MouseConfigRecord& record = mousePage_->config.record;
  for (const SetOption& option : kSetOptions)
    record.*option.field = IniReadInt(setIniPath, set_ini::kSet, option.key);
  if (found->pending) ((*mousePage_).*found->pending) = 1;
  SendMessage(WM_DeviceWrite, static_cast<WPARAM>(found->kind), mousePage_->currentProfile);
  return true;
}

// Posted by "windowinit": a start at logon with both start keys on hides the window again. The
// program is ready once this has run.
void COrvMainWnd::OnAutoHideCheck() {
  const bool atLogon = IniReadInt(setIniPath, set_ini::kSet, set_ini::kAutomaticallyOpenEn) != 0;
  const bool hidden = IniReadInt(setIniPath, set_ini::kSet, set_ini::kAutomaticallyHideEn) != 0;
  if (atLogon && hidden && commandLine == kSilentArgument) ShowWindow(false);
  if (readyAnnounced_) return;
  readyAnnounced_ = true;
  if (onReady_) onReady_();
}

void COrvMainWnd::OnApplyMacroEdit() {
  applyWithMacro = 1;
  StartApplyRun(ApplyScope::kFullProfile);
}

// The mouse page saved its bindings: the macro document is saved with them.
void COrvMainWnd::OnMacroBindingsChanged() { macroStore_.SaveConfig(); }

void COrvMainWnd::OnSettingClosed() {
  const WindowHandle setting = WindowRegistry::FindWindow(std::nullopt, "setting");
  if (CWindowWnd* window = WindowRegistry::Lookup(setting)) window->DestroyWindow();
  BringToTop();
  if (CControlUI* overlay = FindControl("tranWnd_setting"); overlay && overlay->IsVisible())
    overlay->SetVisible(false);
  PostMessage(WM_RefreshLinkUi);
  ReText();
}

void COrvMainWnd::OnShowOverlay(WPARAM wParam) {
  CControlUI* overlay = FindControl("tranWnd");
  if (!overlay) return;
  if (wParam == 1) {
    if (CControlUI* setting = FindControl("tranWnd_setting"); setting && setting->IsVisible())
      setting->SetVisible(false);
    overlay->SetVisible(true);
  } else {
    overlay->SetVisible(false);
  }
}

// The apply indicator: the bar for a plain write, the ring with its text for one with macros.
void COrvMainWnd::OnApplyProgress(WPARAM wParam, LPARAM lParam) {
  const bool show = wParam != 0;
  if (show) applyWithMacro = static_cast<int>(lParam);
  SetVisible("gif_vertical", show);
  SetVisible("apply_progress", show && applyWithMacro == 0);
  SetVisible("ring", show && applyWithMacro != 0);
  SetVisible("text_apply", show && applyWithMacro != 0);
}

void COrvMainWnd::SetVisible(std::string_view name, bool visible) {
  if (CControlUI* control = FindControl(name)) control->SetVisible(visible);
}

// Makes the window the control-text lookup again and asks every control text anew.
void COrvMainWnd::ReText() {
  CResourceManager::GetInstance().SetTextQueryInterface(this);
  CResourceManager::GetInstance().ReloadText();
}

}  // namespace mousecfg
