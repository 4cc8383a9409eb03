#pragma once
// The battery level and charging state on the main window's controls: "battery_Text" shows the
// level in decimal, the progress "battery_progress" the level as its value, drawn in the
// background colour of "battery_progress2" above the low mark and in that control's fore colour
// at or below it (the Bluetooth battery event and the status poll mark low batteries apart); "in_charge" is
// shown while the mouse charges. A control the skin lacks is skipped. UI thread.
#include "device/ble/ble_battery.h"
#include "platform/dui/paint_manager.h"

namespace mousecfg {

void ShowBatteryControls(CPaintManagerUI& manager, const BatteryDisplay& battery,
                         int lowMark = kBatteryLowMark);
void ShowChargingControl(CPaintManagerUI& manager, bool charging);

}  // namespace mousecfg
