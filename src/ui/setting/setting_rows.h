#pragma once
// The settings window's control names and the rows its handlers share: the two power times and
// the sensor rows of each chip.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "config/settings/set_ini.h"
#include "ui/main_window_messages.h"
#include "ui/setting/setting_wnd.h"

namespace mousecfg {

inline constexpr const char* kLanguageList = "btn_language";
inline constexpr const char* kAutomaticallyOpen = "opt_automaticallyOpen";
inline constexpr const char* kAutomaticallyHide = "opt_automaticallyHide";
inline constexpr const char* kDpiPopSwitch = "opt_dpipopck";
inline constexpr const char* kLightModeSwitch = "opt_lightmode";
inline constexpr const char* kPowerSaving = "intell_save_power";
inline constexpr const char* kStraightLine = "StraightLineCorrection";
inline constexpr const char* kRipple = "RippleControlEn";
inline constexpr const char* kLiftOffGroup = "LODHeight";
inline constexpr const char* kLiftOffLow = "LODHeight1";
inline constexpr const char* kLiftOffHigh = "LODHeight2";
inline constexpr const char* kMinimizeChoice = "Minimize";
inline constexpr const char* kExitChoice = "Exit";
inline constexpr const char* kRemindAgain = "RemindAgain";
inline constexpr const char* kChargeCountLabel = "ChargeCntLabel";

// One of the two power times. A typed or dragged sleep time is kept to 1..60 minutes, the second
// time to its slider's range; both are shown within their slider's range when loaded.
struct SettingTimeRow {
  const char* slider;
  const char* edit;
  const char* value;
  std::string_view key;
  UINT message;
  int Setting::*minutes;
  std::optional<std::pair<int, int>> editRange;  // none: the slider's range
};

inline const std::array<SettingTimeRow, 2> kTimeRows = {{
    {"Slider_Sleep_Time", "Edit_Sleep_Time", "Value_Sleep_Time", set_ini::kSleepTime, WM_SetSleepTime,
     &Setting::sleepTime, std::pair{1, 60}},
    {"Slider_PD_Time", "Edit_PD_Time", "Value_PD_Time", set_ini::kPDTime, WM_SetPdTime, &Setting::pdTime,
     std::nullopt},
}};

// The sensor rows a chip shows, and the lift-off texts it gives (null: the skin's stay). A chip
// without a row leaves the rows as they are.
struct SettingChipRows {
  int chip;
  bool straightLine, ripple, liftOff;
  const char* liftOffLow;
  const char* liftOffHigh;
};

inline constexpr std::array<SettingChipRows, 9> kSettingChipRows = {{
    {0, false, false, false, nullptr, nullptr},
    {1, false, false, false, nullptr, nullptr},
    {2, false, false, false, nullptr, nullptr},
    {9, false, false, false, nullptr, nullptr},
    {3, true, false, false, nullptr, nullptr},
    {4, true, true, true, nullptr, nullptr},
    {6, true, true, true, "1mm", "2mm"},
    {7, true, true, true, "2mm", "3mm"},
    {8, true, true, false, nullptr, nullptr},
}};

inline const SettingChipRows* ChipRowsOf(int chip) {
  const auto* row = std::find_if(kSettingChipRows.begin(), kSettingChipRows.end(),
                                 [&](const SettingChipRows& r) { return r.chip == chip; });
  return row == kSettingChipRows.end() ? nullptr : row;
}

}  // namespace mousecfg
