#pragma once
// res/Set.ini beside the program: the program-wide user settings (language, start at logon, close
// behaviour, DPI toast) and the power and sensor options that the settings window and the mouse
// page share, with their factory values in [Reset]. Read and written key by key through the INI
// layer, never cached; a missing key reads 0 or "". The file ships with the program and is never
// created with defaults.
#include <array>
#include <string_view>

#include "platform/fs/fs.h"

namespace mousecfg::set_ini {

inline constexpr std::string_view kSet = "Set";
inline constexpr std::string_view kCloseConfig = "CloseConfig";
inline constexpr std::string_view kReset = "Reset";

// [Set]
inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kAutomaticallyOpenEn = "AutomaticallyOpenEn";
inline constexpr std::string_view kAutomaticallyHideEn = "AutomaticallyHideEn";
inline constexpr std::string_view kSoftName = "SoftName";  // name of the start-at-logon entry
inline constexpr std::string_view kDpiPopEn = "DpiPopEn";
inline constexpr std::string_view kOverallLightControlEn = "OverallLightControlEn";
inline constexpr std::string_view kOnlyOnePageVersion = "OnlyOnePageVersion";
inline constexpr std::string_view kSavePowerSelect = "SavePowerSelect";
inline constexpr std::string_view kSleepTime = "SleepTime";  // minutes
inline constexpr std::string_view kPDTime = "PDTime";        // minutes
inline constexpr std::string_view kStraightLineCorrectEn = "StraightLineCorrectEn";
inline constexpr std::string_view kRippleCtrlEn = "RippleCtrlEn";
inline constexpr std::string_view kSmoothLineEn = "SmoothLineEn";
inline constexpr std::string_view kMoveWakeEn = "MoveWakeEn";
inline constexpr std::string_view kLODHeight = "LODHeight";
// The installer the version window downloads (its hidden "btn_TempBtn").
inline constexpr std::string_view kInstallerUrl = "InstallerUrl";
// A [Set] key whose name contains this holds the address its settings-window control opens.
inline constexpr std::string_view kLinkKeyMarker = "link_";

// [CloseConfig]
inline constexpr std::string_view kCloseOption = "CloseOption";  // 0 hide to the tray, else exit
inline constexpr std::string_view kRemind = "Remind";            // non-zero: ask each time

// [Reset]: the factory values of these [Set] keys, read in this order by the mouse page's reset.
inline constexpr std::array<std::string_view, 7> kResetKeys = {
    kLODHeight, kSleepTime, kPDTime, kStraightLineCorrectEn, kRippleCtrlEn, kSmoothLineEn, kMoveWakeEn};

// The settings file of the program folder: res/Set.ini.
fs::path SetIniPath(const ProgramFolder& folder);

}  // namespace mousecfg::set_ini
