// The main window's custom window messages: the device's own buttons, the mouse page's messages
// (device writes, the settings that lead to one, the popup results), the start-up auto-hide
// check, and the overlays and indicators.
// Indices from a message (device, profile, DPI level) are checked before they index anything; an
// index out of range changes nothing.
#include <array>

#include "app/orv_main_wnd.h"
#include "config/settings/set_ini.h"
#include "pages/mouse/apply_indicator.h"
#include "pages/mouse/mouse_page_messages.h"
#include "platform/dui/resource_manager.h"
#include "platform/ini/ini.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr KeyFunctionCode kReportRateKeyCode = 10;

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

}  // namespace

LRESULT COrvMainWnd::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = HandleStandardMessage(message, wParam, lParam);
  if (handled || HandleDeviceMessage(message, wParam, lParam)) return 0;
  if (HandleBleMessage(ble_, *this, message, wParam, lParam)) return 0;
  if (HandleTrayMessage(message, wParam, lParam)) return 0;
  if (HandlePageMessage(message, wParam, lParam)) {
    handled = true;
    return 0;
  }
  switch (message) {
    case WM_TrayMenuCommand:
      OnMenuCommand();
      handled = true;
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
    case WM_DeviceStatusPoll:
      OnDeviceStatusPoll(wParam, lParam);
      break;
    case WM_RefreshLinkUi:
      RefreshLinkStateUi(LinkSync::kNone);
      break;
    case WM_DeviceChangeSettled:
      OnDeviceChangeSettled();
      break;
    case WM_RecordKey:
      OnRecordKey(wParam);
      break;
    case WM_MacroStepApplied:
    case WM_MacroStepCancelled:
      OnStepPopupResult(message, wParam);
      break;
    case WM_CheckUpdate:
      OnCheckUpdate(wParam);
      break;
    case WM_LanguageChosen:
      OnLanguageChosen();
      handled = true;
      break;
    case WM_MaxDataWarn:
      OnMaxDataWarn();
      handled = true;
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
    case WM_DeviceDpiChanged:
      OnDeviceDpiChanged(lParam);
      return true;
    default:
      return false;
  }
}

// A DPI level chosen on the device.
void COrvMainWnd::OnDeviceDpiKey(WPARAM wParam, LPARAM lParam) {
  const DeviceRecord* device = RecordOf(lParam);
  const int level = LowByte(wParam) - 1;
  if (!device || level < 0 || level >= kDpiLevelCount) return;
  if ((DeviceSlot == lParam && device->DevType == kDevTypeMouse) || link_.OnBluetooth())
    mousePage_->SelectDpiLevel(level);
  if (IsUsable(*device)) mousePage_->config.record.dpiProfiles[ProfileIndex()].cruseldpi = level;
  ShowDpiToastIfEnabled(level, CurrentProfileDpi(level), lParam);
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

// The device reports a new DPI: the current level takes the gear of that DPI and the page shows
// it; nothing is written.
void COrvMainWnd::OnDeviceDpiChanged(LPARAM lParam) {
  const DeviceRecord* device = RecordOf(lParam);
  if (!device || !IsUsable(*device)) return;
  DpiProfile& dpi = mousePage_->config.record.dpiProfiles[ProfileIndex()];
  const int level = dpi.cruseldpi;
  if (level < 0 || level >= static_cast<int>(dpi.levels.size())) return;
  const int gear = mousePage_->FindDpiGear(std::to_string(hub_.Reports().ReportedDpi.load()));
  if (gear >= 0) dpi.levels[level].gear = gear;  // no gear table: the level keeps its gear
  mousePage_->SelectDpiLevel(level);
  ShowDpiToastIfEnabled(level, dpi.levels[level].gear, lParam);
}

bool COrvMainWnd::HandlePageMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!HandleMousePageMessage({*mousePage_, *this, Connected, setIniPath}, message, wParam, lParam))
    return false;
  if (message == WM_KeyFunctionChosen) ReText();
  return true;
}

// A menu item clicked (its name the message's payload): the tray's own items end the program or
// bring the window back; every other item reaches the page shown as "MyMenuClick", sent by a
// control named after the active device's type.
void COrvMainWnd::OnMenuCommand() {
  const auto* item = MessagePayload<std::string>();
  if (!item || item->empty()) return;
  if (*item == "exit") {
    ExitApplication();
    return;
  }
  if (*item == "show") {
    RestoreFromTray(TrayRestore::kMenuShow);
    return;
  }
  const DeviceRecord* device = RecordOf(DeviceSlot);
  menuSender_.SetName(MenuSenderName(device ? device->DevType : 0));
  TNotifyUI msg = MenuClickNotification(*item);
  msg.pSender = &menuSender_;
  RouteNotify(msg);
}

// Posted by "windowinit": a start at logon with both start keys on puts the window in the tray, where
// it opens no device-state box. The program is ready once this has run.
void COrvMainWnd::OnAutoHideCheck() {
  const bool atLogon = IniReadInt(setIniPath, set_ini::kSet, set_ini::kAutomaticallyOpenEn) != 0;
  const bool hidden = IniReadInt(setIniPath, set_ini::kSet, set_ini::kAutomaticallyHideEn) != 0;
  if (atLogon && hidden && commandLine == kSilentArgument) {
    HiddenToTray = true;
    ShowWindow(false);
  }
  if (readyAnnounced_) return;
  readyAnnounced_ = true;
  if (onReady_) onReady_();
}

void COrvMainWnd::OnApplyMacroEdit() {
  applyWithMacro = true;
  StartApplyRun(ApplyScope::kFullProfile);
  macroPage_.boundMacroEdited = false;
}

// The mouse page saved its bindings: the macro document is saved with them, and the shown macro
// shows its new bindings.
void COrvMainWnd::OnMacroBindingsChanged() {
  macroStore_.SaveConfig();
  const int group = macroPage_.SelectedGroup();
  const int macro = macroPage_.SelectedMacro();
  if (group == -1 || macro == -1) return;
  macroStore_.SelectMacro(group, macro);
  macroPage_.ShowMacroSteps();
}

// The step popup's result reaches the macro page as a notification (the step as its payload);
// the popup may have shown texts of its own, so the window takes the control texts back.
void COrvMainWnd::OnStepPopupResult(UINT message, WPARAM wParam) {
  TNotifyUI msg;
  if (message == WM_MacroStepApplied) {
    msg.sType = std::string(kStepPopupClosedNotification);
    msg.wParam = wParam;
    if (const auto* step = MessagePayload<MacroStepEntry>()) msg.payload = *step;
  } else {
    msg.sType = std::string(kStepPopupCancelledNotification);
  }
  RouteNotify(msg);
  ReText();
}

void COrvMainWnd::OnSettingClosed() {
  const WindowHandle setting = WindowRegistry::FindWindow(std::nullopt, "setting");
  if (CWindowWnd* window = WindowRegistry::Lookup(setting)) window->DestroyWindow();
  BringToTop();
  if (CControlUI* overlay = FindControl("tranWnd_setting"); overlay && overlay->IsVisible())
    overlay->SetVisible(false);
  PostMessage(WM_RefreshLinkUi);
  // The settings window may have changed the power and sensor options the mouse page shows.
  mousePage_->LoadPowerAndSensorOptions();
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
  if (show) applyWithMacro = lParam != 0;
  const ApplyProgress progress =
      !show ? ApplyProgress::kOff : (applyWithMacro ? ApplyProgress::kRing : ApplyProgress::kBar);
  ShowApplyIndicator(MousePage(), progress, ApplyOverlay::kLeftAsItIs);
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
