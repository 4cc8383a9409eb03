// The settings window: creation, the control texts, loading the controls from res/Set.ini, the
// sensor rows by chip and the charge count.
#include "ui/setting/setting_wnd.h"

#include <algorithm>
#include <array>

#include "config/settings/set_ini.h"
#include "device/dispatch/request_reads.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "platform/dui/option_groups.h"
#include "platform/dui/progress.h"
#include "platform/dui/resource_manager.h"
#include "platform/ini/ini_snapshot.h"
#include "platform/sys/autostart.h"
#include "ui/setting/setting_rows.h"

namespace mousecfg {

namespace {

// The charge count is a device parameter of its own.
constexpr std::uint8_t kChargeCountParam = 7;

}  // namespace

int SetAutoRun(bool atLogon, std::string_view name, const fs::path& programFile, bool hidden) {
  // Writing passes the hidden flag into the autostart entry; turning autostart off only removes
  // the entry named name.
  return atLogon ? WriteAutostartEntry(name, programFile, hidden) : RemoveAutostartEntry(name);
}

Setting::Setting(SettingParts parts)
    : setIniPath(set_ini::SetIniPath(parts.folder)),
      deviceBusy(parts.deviceBusy),
      profileSwitchPending(parts.profileSwitchPending),
      link_(parts.link),
      programFile_(std::move(parts.programFile)),
      starter_(std::move(parts.starter)) {}

std::optional<std::string> Setting::QueryControlText(std::string_view id, std::string_view) {
  // The id is looked up among the language texts; the second argument is ignored and an unknown id
  // gives nullopt.
  const std::string* text = FirstLanguageText(languageTexts, id);
  if (!text) return std::nullopt;
  return *text;
}

void Setting::InitWindow() {
  // This window must be registered as the text source before ReloadText so that the reload fills
  // the controls from this window's language texts.
  CResourceManager::GetInstance().SetTextQueryInterface(this);
  CResourceManager::GetInstance().ReloadText();
}

void Setting::OnFinalMessage(WindowHandle handle) {
  WindowImplBase::OnFinalMessage(handle);
  delete this;
}

int Setting::SetAutoRun(bool atLogon, std::string_view name) {
  // The hidden flag comes from automaticallyHide, so this uses whatever ReadSettings or the user
  // last set.
  return mousecfg::SetAutoRun(atLogon, name, programFile_, automaticallyHide != 0);
}

void Setting::LoadSettings() {
  // Captured first so that SendToOwner has a target for anything sent while the controls are being
  // filled.
  ownerWindow = GetOwner();
  // Runs before ReadSettings, so the chip's rows are already visible or hidden when their stored
  // values are shown.
  ShowOptionsForVariant();
  ReadSettings();
  SetVisible("setting_red_point", redPointFlag);
  // initialising is true only while the language, switches, times, sensor options and charge count
  // are filled; the red point and the close choice are set outside that span.
  initialising = true;
  PreselectLanguage();
  ShowSwitches();
  for (const SettingTimeRow& row : kTimeRows) ShowTime(row);
  ShowSensorOptions();
  ShowChargeCount();
  initialising = false;
  ShowCloseChoice();
}

void Setting::ReadSettings() {
  const IniSnapshot settings = IniSnapshot::Read(setIniPath);
  const auto read = [&](std::string_view key) { return settings.Int(set_ini::kSet, key); };
  // Switches become 0 or 1, so a stored 5 reads as 1; the other values are kept as stored.
  const auto readSwitch = [&](std::string_view key) { return read(key) != 0 ? 1 : 0; };
  dpiPopEn = readSwitch(set_ini::kDpiPopEn);
  automaticallyOpen = readSwitch(set_ini::kAutomaticallyOpenEn);
  automaticallyHide = readSwitch(set_ini::kAutomaticallyHideEn);
  overallLightControl = readSwitch(set_ini::kOverallLightControlEn);
  language = read(set_ini::kLanguage);
  savePowerSelect = read(set_ini::kSavePowerSelect);
  // Each time is clamped to its slider's range, so with a 1..60 slider a stored 90 loads as 60;
  // editRange plays no part here.
  for (const SettingTimeRow& row : kTimeRows) this->*row.minutes = ClampToSlider(row, read(row.key));
  straightLineCorrect = read(set_ini::kStraightLineCorrectEn);
  rippleControl = read(set_ini::kRippleCtrlEn);
  liftOffOption = read(set_ini::kLODHeight);
}

// The stored language's item; an "itemselect" it causes is taken as the user's choice.
void Setting::PreselectLanguage() {
  auto* list = Find<CComboUI>(kLanguageList);
  if (!list) return;
  const std::string_view code = LanguageCodeFromId(language);
  for (int i = 0; i < list->GetCount(); ++i) {
    // The first item whose name equals the code is selected; when no item matches, the list keeps
    // its current selection.
    if (list->GetItemAt(i)->GetName() != code) continue;
    list->SelectItem(i, false);
    return;
  }
}

void Setting::ShowSwitches() {
  SelectSilently(kAutomaticallyOpen, automaticallyOpen != 0);
  if (automaticallyOpen == 0) {
    // Automatic hide depends on automatic open, so it is disabled but still shows its stored state
    // when open is off.
    if (CControlUI* hide = m_PaintManager.FindControl(kAutomaticallyHide)) hide->SetEnabled(false);
  }
  SelectSilently(kAutomaticallyHide, automaticallyHide != 0);
  SelectSilently(kDpiPopSwitch, dpiPopEn != 0);
  SelectSilently(kPowerSaving, savePowerSelect != 0);
}

void Setting::ShowTime(const SettingTimeRow& row) {
  const int minutes = this->*row.minutes;
  SetText(row.edit, std::to_string(minutes));
  SetText(row.value, std::to_string(minutes));
  // The same minutes go into the edit box, the value label and the slider; 30 gives "30" twice and
  // a slider at 30.
  if (auto* slider = Find<CSliderUI>(row.slider)) slider->SetValue(minutes);
}

void Setting::ShowSensorOptions() {
  SelectSilently(kStraightLine, straightLineCorrect != 0);
  // Ripple is only ever selected here; a stored 0 leaves the skin's own state.
  if (rippleControl != 0) SelectSilently(kRipple, true);
  // A stored 1 picks option 1 of the lift-off group; any other value, 0, 2 or negative, picks
  // option 0.
  const int option = liftOffOption == 1 ? 1 : 0;
  if (COptionUI* lift = OptionInGroup(m_PaintManager, kLiftOffGroup, option)) lift->Selected(true);
}

void Setting::ShowOptionsForVariant() {
  const SettingChipRows* rows = ChipRowsOf(chipIndex);
  // A chip missing from the table leaves every row as the skin has it.
  if (!rows) return;
  const std::pair<const char*, bool> shown[] = {{"StraightLine_Ver", rows->straightLine},
                                                {"RippleCtrl_Ver", rows->ripple},
                                                {"LODHeight_Ver", rows->liftOff}};
  for (const auto& [name, visible] : shown) SetVisible(name, visible);
  // Only chips 6 and 7 give lift-off texts; chip 6 sets "1mm" and "2mm", and the others keep the
  // skin's labels.
  if (!rows->liftOffLow) return;
  SetText(kLiftOffLow, rows->liftOffLow);
  SetText(kLiftOffHigh, rows->liftOffHigh);
}

// The read shares the one request block with the apply worker and the status poll, so it runs only
// when it can claim the device; over Bluetooth the answer would come later as an event, so there
// is nothing to show at once.
void Setting::ShowChargeCount() {
  // The placeholder stays when the device is on Bluetooth, is busy, or the read fails.
  chargeCountText = std::string(kNoChargeCount);
  bool idle = false;
  // The exchange claims the device only when deviceBusy is false, and it is released right after
  // the read so the worker and the poll can use it again.
  if (!link_.OnBluetooth() && deviceBusy.compare_exchange_strong(idle, true)) {
    const DeviceParamRead read = ReadDeviceParams(link_, kChargeCountParam);
    deviceBusy = false;
    // A result of 0 leaves chargeCount at its previous value.
    if (read.result != 0) {
      chargeCount = read.fields.chargeCount;
      chargeCountText = std::to_string(chargeCount);
    }
  }
  SetText(kChargeCountLabel, chargeCountText);
}

void Setting::ShowCloseChoice() {
  // Exit and minimise are exclusive: any non-zero closeOption selects exit, and only 0 selects
  // minimise.
  SelectSilently(kExitChoice, closeOption != 0);
  SelectSilently(kMinimizeChoice, closeOption == 0);
  SelectSilently(kRemindAgain, remind != 0);
}

int Setting::ClampToSlider(const SettingTimeRow& row, int minutes) {
  const auto* slider = Find<CSliderUI>(row.slider);
  // With no slider, or with a max below its min, the value passes through unchanged, because
  // std::clamp requires low not above high.
  if (!slider || slider->GetMaxValue() < slider->GetMinValue()) return minutes;
  return std::clamp(minutes, slider->GetMinValue(), slider->GetMaxValue());
}

void Setting::SetText(std::string_view name, const std::string& text) {
  if (CControlUI* control = m_PaintManager.FindControl(name)) control->SetText(text);
}

void Setting::SetVisible(std::string_view name, bool visible) {
  if (CControlUI* control = m_PaintManager.FindControl(name)) control->SetVisible(visible);
}

void Setting::SelectSilently(std::string_view name, bool selected) {
  // Only a COptionUI of that name is set; a missing or differently typed control is skipped.
  if (auto* option = Find<COptionUI>(name)) option->Selected(selected, false);
}

LRESULT Setting::SendToOwner(UINT message, WPARAM wParam, LPARAM lParam) {
  // Uses the owner captured in LoadSettings, so it should not be called before LoadSettings has
  // run.
  return mousecfg::SendMessage(ownerWindow, message, wParam, lParam);
}

}  // namespace mousecfg
