// The mouse page's DPI and report-rate view: drawing it from the record, selecting a level or a
// report rate by program, and its edits (levels, enable boxes, slider, typed DPI, colours, report
// rate, fire).
#include "pages/mouse/dpi_rate_view.h"

#include "config/dpi/dpi_gears.h"
#include "pages/mouse/mouse_page.h"
#include "pages/mouse/numbered_slots.h"
#include "pages/mouse/option_groups.h"
#include "platform/dui/option.h"
#include "platform/dui/progress.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr const char* kDpiSlider = "btn_MouseAdv_DpiSlider";
constexpr const char* kDpiSliderValue = "lab_MouseAdv_DpiSliderValue";
constexpr const char* kDpiSliderMin = "lab_MouseAdv_DpiSliderMin";
constexpr const char* kDpiSliderMax = "lab_MouseAdv_DpiSliderMax";
constexpr const char* kFireSlider = "btn_MouseAdv_FireCtrl";
constexpr const char* kFireValue = "lab_MouseAdv_FireValue";
constexpr int kFireValueForZero = 2;  // what a fire slider at 0 counts as

bool HasLevel(const DpiProfile& profile, int k) { return HasSlot(profile.levels, k, kDpiLevelCount); }

void ReapplySelectedTextColour(COptionUI& option) {
  option.SetSelectedTextColor(option.GetSelectedTextColor());
}

}  // namespace

int NextEnabledDpiLevel(const DpiProfile& profile, int from) {
  if (from < 0 || from >= kDpiLevelCount) return -1;
  for (int step = 0; step < kDpiLevelCount; ++step) {
    const int k = (from + step) % kDpiLevelCount;
    if (HasLevel(profile, k) && profile.levels[k].enabled != 0) return k;
  }
  return -1;
}

void EnableDpiSlot(CPaintManagerUI& paintManager, int level, bool enabled) {
  if (auto* option = dynamic_cast<COptionUI*>(paintManager.FindControl(SlotName(kDpiLevelOption, level)))) {
    option->SetEnabled(enabled);
    ReapplySelectedTextColour(*option);
  }
  if (CControlUI* colour = paintManager.FindControl(SlotName(kDpiLevelColour, level)))
    colour->SetEnabled(enabled);
}

std::string MousePage::GetDpiGearText(int gear) const { return DpiGearText(config.record, gear); }

int MousePage::FindDpiGear(std::string_view text) const {
  return NearestDpiGear(config.record.gearTable, text);
}

void MousePage::RefreshAdvancedPage() {
  config.ApplyDueDpiLists();
  // The gears come into the table before anything shows them.
  ClampLevelGears(config.record);
  DpiProfile& dpi = ShownDpiProfile();
  if (const int level = NextEnabledDpiLevel(dpi, dpi.cruseldpi); level >= 0) dpi.cruseldpi = level;

  for (int k = 0; k < kDpiLevelCount && HasLevel(dpi, k); ++k) {
    const DpiLevel& level = dpi.levels[k];
    if (auto* box = FindAs<CCheckBoxUI>(SlotName(kDpiLevelEnableBox, k)))
      box->SetCheck(level.enabled != 0, false);
    if (paintManager) EnableDpiSlot(*paintManager, k, level.enabled != 0);
    if (CControlUI* colour = Find(SlotName(kDpiLevelColour, k))) {
      colour->SetForeColor(level.colour);
      colour->SetBkColor(level.colour);
    }
    ShowDpiLevelCaption(k);
  }
  SelectOptionUnnoticed(kDpiLevelGroup, dpi.cruseldpi);

  const int gearCount = config.record.DPI_GEAR_NUM;
  if (auto* slider = FindAs<CSliderUI>(kDpiSlider)) slider->SetMaxValue(gearCount);
  ShowCurrentDpiLevel();
  SetControlText(kDpiSliderMin, gearCount < 1 ? std::string(kNoGearText) : GetDpiGearText(1));
  SetControlText(kDpiSliderMax, "/ " + GetDpiGearText(gearCount));

  // Over Bluetooth the mouse keeps its own rate: the page shows the first option, the record
  // keeps its choice.
  SelectOptionUnnoticed(kReportRateGroup, deviceLink.OnBluetooth() ? 0 : dpi.rateusbvalue);
  if (auto* fire = FindAs<CSliderUI>(kFireSlider)) fire->SetValue(dpi.firevalue);
  SetControlText(kFireValue, std::to_string(dpi.firevalue));
}

void MousePage::RefreshDpiEdits(int level) {
  const DpiProfile& dpi = ShownDpiProfile();
  const std::string text = GetDpiGearText(HasLevel(dpi, dpi.cruseldpi) ? dpi.levels[dpi.cruseldpi].gear : 0);
  for (int k = 0; k < kDpiLevelCount; ++k) {
    CControlUI* box = Find(SlotName(kDpiLevelBox, k));
    if (!box) continue;
    box->SetVisible(k == level);
    if (k == level) box->SetText(text);
  }
}

// Level k's caption shows its DPI.
void MousePage::ShowDpiLevelCaption(int level) {
  const DpiProfile& dpi = ShownDpiProfile();
  auto* option = FindAs<COptionUI>(SlotName(kDpiLevelOption, level));
  if (!option || !HasLevel(dpi, level)) return;
  option->SetText(GetDpiGearText(dpi.levels[level].gear));
  ReapplySelectedTextColour(*option);
}

// The slider, its value label and the box of the current level.
void MousePage::ShowCurrentDpiLevel() {
  const DpiProfile& dpi = ShownDpiProfile();
  const int gear = HasLevel(dpi, dpi.cruseldpi) ? dpi.levels[dpi.cruseldpi].gear : 0;
  if (auto* slider = FindAs<CSliderUI>(kDpiSlider)) slider->SetValue(gear);
  SetControlText(kDpiSliderValue, GetDpiGearText(gear));
  RefreshDpiEdits(dpi.cruseldpi);
}

void MousePage::SelectDpiLevel(int level) {
  if (level < 0 || level >= kDpiLevelCount) return;
  PageUpdate update(*this);
  ShownDpiProfile().cruseldpi = level;
  RefreshAdvancedPage();
}

// The option's notification takes it into the record (0 over Bluetooth); the page update keeps
// it from being written.
void MousePage::SelectReportRateOption(int option) {
  if (option < 0 || option >= kReportRateOptionCount || !paintManager) return;
  PageUpdate update(*this);
  SelectOptionInGroup(*paintManager, kReportRateGroup, option);
}

void MousePage::OnDpiLevelSelected(CControlUI&) {
  const int level = GetSelectedOptionIndex(*paintManager, kDpiLevelGroup);
  DpiProfile& dpi = ShownDpiProfile();
  if (!HasLevel(dpi, level)) return;
  dpi.cruseldpi = level;
  ShowCurrentDpiLevel();
  if (Idle()) PostDeviceWrite(ReqDpiTable);
}

void MousePage::OnReportRateSelected(CControlUI&) {
  const int option = GetSelectedOptionIndex(*paintManager, kReportRateGroup);
  if (option < 0 || option >= kReportRateOptionCount) return;
  ShownDpiProfile().rateusbvalue = deviceLink.OnBluetooth() ? 0 : option;
  if (Idle()) PostDeviceWrite(ReqReportRate);
}

// The click comes before the box toggles: the new state is the opposite of its check. The last
// enabled level stays enabled (the box is cleared so that its toggle checks it again); a disabled
// current level moves to the next enabled one.
void MousePage::OnDpiLevelEnableClick(CControlUI& sender, const std::string& name) {
  const std::optional<int> k = SlotNumberOf(name, kDpiLevelEnableBox, kDpiLevelCount);
  DpiProfile& dpi = ShownDpiProfile();
  if (!k || !HasLevel(dpi, *k)) return;
  auto* box = dynamic_cast<CCheckBoxUI*>(&sender);
  const bool enabled = !(box && box->GetCheck());
  dpi.levels[*k].enabled = enabled ? 1 : 0;
  if (!AnySlotEnabled(dpi.levels)) {
    dpi.levels[*k].enabled = 1;
    if (box) box->SetCheck(false, false);
    return;
  }
  {
    PageUpdate update(*this);
    if (const int level = NextEnabledDpiLevel(dpi, dpi.cruseldpi); level >= 0 && level != dpi.cruseldpi) {
      dpi.cruseldpi = level;
      SelectOptionUnnoticed(kDpiLevelGroup, level);
      ShowCurrentDpiLevel();
    }
    if (paintManager) EnableDpiSlot(*paintManager, *k, enabled);
  }
  if (!profileSwitchPending) PostDeviceWrite(ReqDpiTable);
}

// The current level's gear follows the slider; it is written once the slider is let go.
void MousePage::OnDpiSliderChanged(CControlUI& sender, bool released) {
  auto* slider = dynamic_cast<CSliderUI*>(&sender);
  DpiProfile& dpi = ShownDpiProfile();
  if (!slider || !HasLevel(dpi, dpi.cruseldpi)) return;
  int gear = slider->GetValue();
  if (gear == 0) {
    gear = 1;
    slider->SetValue(gear);
  }
  dpi.levels[dpi.cruseldpi].gear = gear;
  SetControlText(kDpiSliderValue, GetDpiGearText(gear));
  ShowDpiLevelCaption(dpi.cruseldpi);
  RefreshDpiEdits(dpi.cruseldpi);
  if (released && Idle()) PostDeviceWrite(ReqDpiTable);
}

// The fire keys are written with the new interval once the slider is let go.
void MousePage::OnFireSliderChanged(CControlUI& sender, bool released) {
  auto* slider = dynamic_cast<CSliderUI*>(&sender);
  if (!slider) return;
  int value = slider->GetValue();
  if (value == 0) {
    value = kFireValueForZero;
    slider->SetValue(value);
  }
  DpiProfile& dpi = ShownDpiProfile();
  dpi.firevalue = value;
  SetControlText(kFireValue, std::to_string(value));
  if (!released || !Idle()) return;
  deviceImage.FirePending = true;
  PostDeviceWrite(ReqKeyAction);
}

// A DPI typed into the current level's box becomes the nearest gear; a text that is no number (a
// typing slip would otherwise write the lowest DPI) or names no gear puts the level's DPI back.
// Another level's box is hidden and left alone.
void MousePage::CommitDpiBox(CControlUI& sender) {
  DpiProfile& dpi = ShownDpiProfile();
  const int current = dpi.cruseldpi;
  if (SlotNumberOf(sender.GetName(), kDpiLevelBox, kDpiLevelCount) != current || !HasLevel(dpi, current))
    return;
  const std::string typed = TrimDpiText(sender.GetText());
  const int gear = ParseTypedNumber(typed) ? FindDpiGear(typed) : -1;
  if (gear == -1) {
    sender.SetText(GetDpiGearText(dpi.levels[current].gear));
    return;
  }
  dpi.levels[current].gear = gear;
  if (auto* slider = FindAs<CSliderUI>(kDpiSlider)) slider->SetValue(gear);
  const std::string text = GetDpiGearText(gear);
  sender.SetText(text);
  ShowDpiLevelCaption(current);
  SetControlText(kDpiSliderValue, text);
  if (Idle()) SendDeviceWrite(ReqDpiTable);
}

void MousePage::OnDpiColourChosen(CControlUI& button, DWORD colour) {
  const std::optional<int> k = SlotNumberOf(button.GetName(), kDpiLevelColour, kDpiLevelCount);
  DpiProfile& dpi = ShownDpiProfile();
  if (!k || !HasLevel(dpi, *k)) return;
  button.SetForeColor(colour);
  dpi.levels[*k].colour = colour;
  if (Idle()) PostDeviceWrite(ReqDpiColors);
}

}  // namespace mousecfg
