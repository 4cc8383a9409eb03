// The mouse page's power and sensor options: the options of res/Set.ini shown on the page, the
// sensor rows by chip, and their edits (each written to res/Set.ini and announced to the main
// window, which writes that part of the mouse when nothing else runs).
#include <algorithm>
#include <array>

#include "config/settings/set_ini.h"
#include "pages/mouse/mouse_page.h"
#include "pages/mouse/option_groups.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/option.h"
#include "platform/dui/progress.h"
#include "platform/ini/ini.h"
#include "platform/ini/ini_snapshot.h"
#include "platform/text/text.h"
#include "ui/main_window_messages.h"

namespace mousecfg {

namespace {

constexpr const char* kSleepSlider = "Slider_Sleep_Time";
constexpr const char* kSleepBox = "Edit_Sleep_Time";
constexpr const char* kSleepValue = "Value_Sleep_Time";
constexpr const char* kLiftOffGroup = "LODHeight";
constexpr const char* kLiftOffLow = "LODHeight1";
constexpr const char* kLiftOffHigh = "LODHeight2";
constexpr int kLiftOffOptionCount = 2;

// The check options of res/Set.ini: their control, [Set] key and record field.
struct CheckOption {
  const char* control;
  std::string_view key;
  int MouseConfigRecord::*field;
};

constexpr CheckOption kPowerSaving{"intell_save_power", set_ini::kSavePowerSelect,
                                   &MouseConfigRecord::SavePowerSelect};
constexpr CheckOption kMoveWake{"MoveWakeOption", set_ini::kMoveWakeEn, &MouseConfigRecord::MoveWakeEn};
constexpr std::array<CheckOption, 3> kSensorOptions = {{
    {"StraightLineCorrection", set_ini::kStraightLineCorrectEn, &MouseConfigRecord::StraightLineCorrectEn},
    {"RippleControlEn", set_ini::kRippleCtrlEn, &MouseConfigRecord::RippleCtrlEn},
    {"SmoothLineOption", set_ini::kSmoothLineEn, &MouseConfigRecord::SmoothLineEn},
}};

// What a chip does to a sensor row.
enum class Row { kShown, kHidden, kKept };

// The sensor rows and lift-off texts of each chip; a chip without a row keeps them all, and only
// chips 9 and 10 have the smooth-line row.
struct ChipRows {
  int chip;
  Row straightLine, ripple, liftOff;
  const char* liftOffLow;  // null: the texts stay
  const char* liftOffHigh;
  bool smoothLine;
};
constexpr std::array<ChipRows, 10> kChipRows = {{
    {0, Row::kHidden, Row::kHidden, Row::kHidden, nullptr, nullptr, false},
    {1, Row::kHidden, Row::kHidden, Row::kHidden, nullptr, nullptr, false},
    {2, Row::kHidden, Row::kHidden, Row::kHidden, nullptr, nullptr, false},
    {9, Row::kHidden, Row::kHidden, Row::kHidden, nullptr, nullptr, true},
    {10, Row::kHidden, Row::kHidden, Row::kHidden, nullptr, nullptr, true},
    {3, Row::kShown, Row::kHidden, Row::kHidden, nullptr, nullptr, false},
    {4, Row::kShown, Row::kShown, Row::kShown, nullptr, nullptr, false},
    {6, Row::kShown, Row::kShown, Row::kShown, "1mm", "2mm", false},
    {7, Row::kShown, Row::kShown, Row::kShown, "2mm", "3mm", false},
    {8, Row::kShown, Row::kShown, Row::kHidden, nullptr, nullptr, false},
}};

void WriteSetKey(const fs::path& setIni, std::string_view key, int value) {
  if (!IniWriteString(setIni, set_ini::kSet, key, std::to_string(value)))
    DebugOutput("[Set] " + std::string(key) + " not written to " + setIni.string());
}

int ClampToSlider(const CSliderUI* slider, int value) {
  if (!slider || slider->GetMaxValue() < slider->GetMinValue()) return value;
  return std::clamp(value, slider->GetMinValue(), slider->GetMaxValue());
}

}  // namespace

// The record and the settings file take whether the option is selected.
void MousePage::TakeCheckOption(CControlUI& control, std::string_view key, int MouseConfigRecord::*field) {
  const auto* check = dynamic_cast<const COptionUI*>(&control);
  config.record.*field = check && check->IsSelected() ? 1 : 0;
  WriteSetKey(setIniPath, key, config.record.*field);
}

void MousePage::ShowSensorOptionsByChip() {
  const int chip = config.record.chipIndex;
  const auto row =
      std::find_if(kChipRows.begin(), kChipRows.end(), [&](const ChipRows& r) { return r.chip == chip; });
  SetControlVisible("SmoothLineVer", row != kChipRows.end() && row->smoothLine);
  if (row == kChipRows.end()) return;
  const std::pair<const char*, Row> rows[] = {{"StraightLine_Ver", row->straightLine},
                                              {"RippleCtrl_Ver", row->ripple},
                                              {"LODHeight_Ver", row->liftOff}};
  for (const auto& [name, shown] : rows)
    if (shown != Row::kKept) SetControlVisible(name, shown == Row::kShown);
  if (!row->liftOffLow) return;
  SetControlText(kLiftOffLow, row->liftOffLow);
  SetControlText(kLiftOffHigh, row->liftOffHigh);
}

void MousePage::LoadPowerAndSensorOptions() {
  ShowSensorOptionsByChip();
  MouseConfigRecord& record = config.record;
  const IniSnapshot settings = IniSnapshot::Read(setIniPath);
  const auto read = [&](std::string_view key) { return settings.Int(set_ini::kSet, key); };
  record.SleepTime = ClampToSlider(FindAs<CSliderUI>(kSleepSlider), read(set_ini::kSleepTime));
  record.LODHeight = read(set_ini::kLODHeight);
  for (const CheckOption& option :
       {kPowerSaving, kSensorOptions[0], kSensorOptions[1], kSensorOptions[2], kMoveWake}) {
    record.*option.field = read(option.key);
    if (auto* control = FindAs<COptionUI>(option.control))
      control->Selected(record.*option.field != 0, false);
  }
  const std::string sleep = std::to_string(record.SleepTime);
  SetControlText(kSleepBox, sleep);
  SetControlText(kSleepValue, sleep);
  if (auto* slider = FindAs<CSliderUI>(kSleepSlider)) slider->SetValue(record.SleepTime);
  if (!paintManager) return;
  if (COptionUI* liftOff = OptionInGroup(*paintManager, kLiftOffGroup, record.LODHeight == 1 ? 1 : 0))
    liftOff->Selected(true, false);
}

void MousePage::OnPowerSavingSelected(CControlUI& sender) {
  TakeCheckOption(sender, kPowerSaving.key, kPowerSaving.field);
  SendOptionMessage(WM_SetPowerSaving);
}

// Any of the three sensor options: all three are read back and written.
void MousePage::OnSensorOptionSelected(CControlUI&) {
  for (const CheckOption& option : kSensorOptions)
    if (CControlUI* control = Find(option.control)) TakeCheckOption(*control, option.key, option.field);
  SendOptionMessage(WM_SetSensorOptions);
}

void MousePage::OnMoveWakeSelected(CControlUI& sender) {
  TakeCheckOption(sender, kMoveWake.key, kMoveWake.field);
  SendOptionMessage(WM_SetMoveWake);
}

// A group without a selection writes the lift-off height it had again.
void MousePage::OnLiftOffSelected(CControlUI&) {
  const int option = GetSelectedOptionIndex(*paintManager, kLiftOffGroup);
  if (option >= 0 && option < kLiftOffOptionCount) config.record.LODHeight = option;
  WriteSetKey(setIniPath, set_ini::kLODHeight, config.record.LODHeight);
  SendOptionMessage(WM_SetLiftOff);
}

// The settings file follows the slider; the mouse gets the time once the slider is let go.
void MousePage::OnSleepSliderChanged(CControlUI& sender, bool released) {
  auto* slider = dynamic_cast<CSliderUI*>(&sender);
  if (!slider) return;
  const int minutes = ClampToSlider(slider, slider->GetValue());
  TakeSleepTime(minutes);
  if (released && Idle()) SendOptionMessage(WM_SetSleepTime, static_cast<WPARAM>(minutes));
}

// A typed sleep time within the slider's range; a text that is no number puts the time back and
// writes nothing. The main window refuses it while a device operation runs.
void MousePage::CommitSleepTime(CControlUI& sender) {
  const std::optional<int> typed = ParseTypedNumber(sender.GetText());
  if (!typed) {
    sender.SetText(std::to_string(config.record.SleepTime));
    return;
  }
  auto* slider = FindAs<CSliderUI>(kSleepSlider);
  const int minutes = ClampToSlider(slider, *typed);
  if (slider) slider->SetValue(minutes);
  TakeSleepTime(minutes);
  SendOptionMessage(WM_SetSleepTime, static_cast<WPARAM>(minutes));
}

// The record, the box, the label and the settings file take the sleep time.
void MousePage::TakeSleepTime(int minutes) {
  config.record.SleepTime = minutes;
  const std::string text = std::to_string(minutes);
  SetControlText(kSleepValue, text);
  SetControlText(kSleepBox, text);
  WriteSetKey(setIniPath, set_ini::kSleepTime, minutes);
}

}  // namespace mousecfg
