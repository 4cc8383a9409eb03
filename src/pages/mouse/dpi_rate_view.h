#pragma once
// The DPI and report-rate page of the mouse page: the names of its controls and groups and the
// free functions that belong with it. The page draws it and takes its edits in
// dpi_rate_view.cpp; the profile loading moves a disabled current level with NextEnabledDpiLevel
// too. UI thread.
#include "config/record/mouse_config_record.h"

namespace mousecfg {

class CPaintManagerUI;

inline constexpr const char* kDpiLevelGroup = "MouseDPIOption";
inline constexpr const char* kReportRateGroup = "MouseUsbRate";
// Level k's controls are these followed by k in decimal.
inline constexpr const char* kDpiLevelEnableBox = "chk_MouseAdv_PDIEn";
inline constexpr const char* kDpiLevelOption = "chk_MouseAdv_SelDPI";
inline constexpr const char* kDpiLevelColour = "btn_MouseAdv_Color";
inline constexpr const char* kDpiLevelBox = "MouseAdv_Edit";

// The level the profile's current level is to be: `from` when it is enabled, else the first
// enabled level upward from it, wrapping from 7 to 0; -1 when no level is enabled or `from` is
// outside 0..7.
int NextEnabledDpiLevel(const DpiProfile& profile, int from);

// Level k's caption option (its selected text colour re-applied) and colour button are enabled or
// disabled; a missing control is skipped.
void EnableDpiSlot(CPaintManagerUI& paintManager, int level, bool enabled);

}  // namespace mousecfg
