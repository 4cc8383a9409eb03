// The mouse page's lighting view: which mode items the device offers, drawing the page of the
// current lighting mode, selecting a mode by program, and its edits (mode, direction, single
// colour, colour enables, brightness, speed, colours). Every lighting edit is ignored while the
// page redraws itself (lightRefreshActive).
#include "pages/mouse/mouse_page.h"
#include "pages/mouse/numbered_slots.h"
#include "pages/mouse/option_groups.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "platform/dui/progress.h"
#include "platform/ini/ini.h"

namespace mousecfg {
namespace {

constexpr size_t kItemControlField = 0;
constexpr size_t kItemShownField = 2;
constexpr const char* kDirectionGroup = "MouseDirect";
constexpr const char* kSingleColourGroup = "SingleColorGroup";
constexpr const char* kColourButton = "btn_MouseLed_ColVal";
constexpr const char* kColourEnableBox = "chk_MouseLed_ColEn";
constexpr const char* kBrightnessSlider = "slider_MouseLed_BrightVal";
constexpr const char* kBrightnessLabel = "label_MouseLed_BrightValText";
constexpr const char* kSpeedSlider = "slider_MouseLed_SpeedVal";
constexpr const char* kSpeedLabel = "label_MouseLed_SpeedValText";
constexpr int kSliderValueForZero = 1;

bool HasColour(const LedModeSettings& mode, int k) { return HasSlot(mode.colours, k, kLedColourCount); }

bool IsLedMode(int mode) { return mode >= 0 && mode < kLedModeCount; }

// Sets lightRefreshActive for a redraw.
class LightRefresh {
 public:
  explicit LightRefresh(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
  ~LightRefresh() { flag_ = false; }
  LightRefresh(const LightRefresh&) = delete;
  LightRefresh& operator=(const LightRefresh&) = delete;

 private:
  std::atomic<bool>& flag_;
};

}  // namespace

void MousePage::ApplyLedModeEnables() {
  config.LoadLedModeEnables();
  ShowLedModeItems();
}

void MousePage::ShowLedModeItems() {
  for (const auto& [mode, fields] : config.ledModeEnables) {
    if (!IsLedMode(mode) || fields.empty() || fields[kItemControlField].empty()) continue;
    CControlUI* item = Find(fields[kItemControlField]);
    if (!item) continue;
    item->SetVisible(fields.size() > kItemShownField && ParseCInt(fields[kItemShownField]) != 0);
  }
  const int mode = config.record.ledModes[ShownProfile()][0].curselmode;
  if (IsLedMode(mode)) currentLedMode = mode;
  if (CControlUI* combo = Find(kLedModeComboName)) combo->NeedUpdate();
}

void MousePage::RefreshLightPage() {
  LightRefresh refresh(lightRefreshActive);
  const LedModeSettings& mode = ShownLedMode();
  for (int k = 0; k < kLedColourCount && HasColour(mode, k); ++k) {
    const LedColorSlot& slot = mode.colours[k];
    CControlUI* button = Find(SlotName(kColourButton, k));
    if (button) {
      button->SetBkColor(slot.colour);
      button->SetEnabled(slot.enabled != 0);
    }
    if (auto* box = FindAs<CCheckBoxUI>(SlotName(kColourEnableBox, k)))
      box->SetCheck(slot.enabled != 0, false);
  }
  struct SliderShown {
    const char* slider;
    const char* label;
    int value;
  };
  for (const SliderShown& shown : {SliderShown{kBrightnessSlider, kBrightnessLabel, mode.brightnessvalue},
                                   SliderShown{kSpeedSlider, kSpeedLabel, mode.frequencyvalue}}) {
    if (auto* slider = FindAs<CSliderUI>(shown.slider)) slider->SetValue(shown.value);
    SetControlText(shown.label, std::to_string(shown.value));
  }
  const int shownMode = config.record.ledModes[ShownProfile()][0].curselmode;
  if (auto* combo = FindAs<CComboUI>(kLedModeComboName); combo && IsLedMode(shownMode))
    combo->SelectItem(shownMode, false);
  if (paintManager) {
    SelectOptionInGroup(*paintManager, kDirectionGroup, mode.directionsel);
    ledModeView.ledModeEnables = config.ledModeEnables;
    ledModeView.ShowModeControls(*paintManager, shownMode);
  }
}

// The mode goes into the record at once: the item's own notification does not come when the
// combo box shows that item already or lacks it.
void MousePage::SelectLedMode(int mode) {
  if (!IsLedMode(mode)) return;
  PageUpdate update(*this);
  config.record.ledModes[ShownProfile()][0].curselmode = mode;
  currentLedMode = mode;
  if (auto* combo = FindAs<CComboUI>(kLedModeComboName)) combo->SelectItem(mode, false);
  RefreshLightPage();
}

void MousePage::OnLedModeSelected(CControlUI& sender) {
  auto* combo = dynamic_cast<CComboUI*>(&sender);
  if (lightRefreshActive || !combo || !IsLedMode(combo->GetCurSel())) return;
  const int mode = combo->GetCurSel();
  config.record.ledModes[ShownProfile()][0].curselmode = mode;
  currentLedMode = mode;
  RefreshLightPage();
  if (Idle()) PostDeviceWrite(ReqLighting);
}

void MousePage::OnDirectionSelected(CControlUI&) {
  const int direction = GetSelectedOptionIndex(*paintManager, kDirectionGroup);
  if (lightRefreshActive || direction < 0) return;
  ShownLedMode().directionsel = direction;
  if (Idle()) PostDeviceWrite(ReqLighting);
}

// The chosen slot is enabled; in the single-colour mode 0 it also replaces the slot chosen before.
void MousePage::OnSingleColourSelected(CControlUI&) {
  const int slot = GetSelectedOptionIndex(*paintManager, kSingleColourGroup);
  LedModeSettings& mode = ShownLedMode();
  if (lightRefreshActive || !HasColour(mode, slot)) return;
  mode.colours[slot].enabled = 1;
  if (currentLedMode == 0) {
    const int before = config.record.singleColorSlot;
    if (before != slot && HasColour(mode, before)) mode.colours[before].enabled = 0;
    config.record.singleColorSlot = slot;
  }
  if (Idle()) PostDeviceWrite(ReqLighting);
}

// The click comes before the box toggles: the new state is the opposite of its check. The last
// enabled colour stays enabled (the box is cleared so that its toggle checks it again).
void MousePage::OnLedColorEnableClick(CControlUI& sender, const std::string& name) {
  const std::optional<int> k = SlotNumberOf(name, kColourEnableBox, kLedColourCount);
  LedModeSettings& mode = ShownLedMode();
  if (lightRefreshActive || !k || !HasColour(mode, *k)) return;
  auto* box = dynamic_cast<CCheckBoxUI*>(&sender);
  const bool enabled = !(box && box->GetCheck());
  mode.colours[*k].enabled = enabled ? 1 : 0;
  if (!AnySlotEnabled(mode.colours)) {
    mode.colours[*k].enabled = 1;
    if (box) box->SetCheck(false, false);
  } else if (CControlUI* button = Find(SlotName(kColourButton, *k))) {
    button->SetEnabled(enabled);
  }
  if (Idle()) PostDeviceWrite(ReqLighting);
}

void MousePage::OnBrightnessChanged(CControlUI& sender, bool released) {
  OnLightSliderChanged(sender, &LedModeSettings::brightnessvalue, kBrightnessLabel, released);
}

void MousePage::OnSpeedChanged(CControlUI& sender, bool released) {
  OnLightSliderChanged(sender, &LedModeSettings::frequencyvalue, kSpeedLabel, released);
}

// The field follows the slider (0 taken as 1); it is written once the slider is let go.
void MousePage::OnLightSliderChanged(CControlUI& sender, int LedModeSettings::*field, std::string_view label,
                                     bool released) {
  auto* slider = dynamic_cast<CSliderUI*>(&sender);
  if (lightRefreshActive || !slider) return;
  const int value = slider->GetValue() == 0 ? kSliderValueForZero : slider->GetValue();
  ShownLedMode().*field = value;
  SetControlText(label, std::to_string(value));
  if (released && Idle()) PostDeviceWrite(ReqLighting);
}

void MousePage::OnLedColourChosen(CControlUI& button, DWORD colour) {
  const std::optional<int> k = SlotNumberOf(button.GetName(), kColourButton, kLedColourCount);
  LedModeSettings& mode = ShownLedMode();
  if (lightRefreshActive || !k || !HasColour(mode, *k)) return;
  mode.colours[*k].colour = colour;
  if (Idle()) PostDeviceWrite(ReqLighting);
}

}  // namespace mousecfg
