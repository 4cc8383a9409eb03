#include "app/battery_controls.h"

#include <string>

#include "platform/dui/progress.h"

namespace mousecfg {

void ShowBatteryControls(CPaintManagerUI& manager, const BatteryDisplay& battery, int lowMark) {
  if (auto* bar = dynamic_cast<CProgressUI*>(manager.FindControl("battery_progress"))) {
    if (const CControlUI* colours = manager.FindControl("battery_progress2"))
      bar->SetForeColor(battery.level > lowMark ? colours->GetBkColor() : colours->GetForeColor());
    bar->SetValue(battery.level);
  }
  if (CControlUI* text = manager.FindControl("battery_Text")) text->SetText(std::to_string(battery.level));
}

void ShowChargingControl(CPaintManagerUI& manager, bool charging) {
  if (CControlUI* mark = manager.FindControl("in_charge")) mark->SetVisible(charging);
}

}  // namespace mousecfg
