// The path of an edit: which handler takes each edit, as tables of rows (the views' handlers
// change the record and ask the main window for the device write); the apply button.
#include "macro/store/macro_store.h"
#include "pages/mouse/apply_indicator.h"
#include "pages/mouse/dpi_rate_view.h"
#include "pages/mouse/mouse_page.h"
#include "pages/mouse/option_groups.h"
#include "pages/mouse/sender_rows.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr LPARAM kChoiceApplied = 1;    // "PopSetValue": the chooser wrote the key's binding
constexpr int kFirstExtraBankKey = 18;  // keys 18 and 19 are written to the extra bank

}  // namespace

void MousePage::SelectOptionUnnoticed(std::string_view group, int index) {
  if (!paintManager || !OptionInGroup(*paintManager, group, index)) return;
  ignoreNextOptionChange = true;
  SelectOptionInGroup(*paintManager, group, index);
}

void MousePage::PostDeviceWrite(int kind) {
  if (mainWindow) mainWindow->PostMessage(WM_DeviceWrite, static_cast<WPARAM>(kind), currentProfile);
}

void MousePage::SendDeviceWrite(int kind) {
  if (mainWindow) mainWindow->SendMessage(WM_DeviceWrite, static_cast<WPARAM>(kind), currentProfile);
}

void MousePage::SendOptionMessage(UINT message, WPARAM wParam) {
  if (mainWindow) mainWindow->SendMessage(message, wParam, 0);
}

// "selectchanged": by the sender's name first, then by its option group.
void MousePage::OnOptionSelected(CControlUI& sender) {
  using Handler = void (MousePage::*)(CControlUI&);
  // Names: "intell_save_power", the three sensor options, "MoveWakeOption", any name holding
  // "LODHeight"; then the groups "MouseDPIOption", "MouseUsbRate", "MouseDirect", the views'
  // "navigation_bar2" and "SingleColorGroup".
  static constexpr std::array<SenderRow<Handler>, 11> kRows = {{
      {SenderMatch::kName, "intell_save_power", &MousePage::OnPowerSavingSelected},
      {SenderMatch::kName, "StraightLineCorrection", &MousePage::OnSensorOptionSelected},
      {SenderMatch::kName, "RippleControlEn", &MousePage::OnSensorOptionSelected},
      {SenderMatch::kName, "SmoothLineOption", &MousePage::OnSensorOptionSelected},
      {SenderMatch::kName, "MoveWakeOption", &MousePage::OnMoveWakeSelected},
      {SenderMatch::kNameContains, "LODHeight", &MousePage::OnLiftOffSelected},
      {SenderMatch::kGroup, kDpiLevelGroup, &MousePage::OnDpiLevelSelected},
      {SenderMatch::kGroup, kReportRateGroup, &MousePage::OnReportRateSelected},
      {SenderMatch::kGroup, "MouseDirect", &MousePage::OnDirectionSelected},
      {SenderMatch::kGroup, "navigation_bar2", &MousePage::OnViewSelected},
      {SenderMatch::kGroup, "SingleColorGroup", &MousePage::OnSingleColourSelected},
  }};
  const SenderRow<Handler>* row = FindSenderRow(kRows, sender);
  if (row && row->handler) (this->*row->handler)(sender);
}

// "movevaluechanged" while a slider is dragged, "valuechanged" when it is let go or set.
void MousePage::OnSliderChanged(CControlUI& sender, std::string_view type) {
  using Handler = void (MousePage::*)(CControlUI&, bool released);
  static constexpr std::array<SenderRow<Handler>, 5> kRows = {{
      {SenderMatch::kName, "btn_MouseAdv_DpiSlider", &MousePage::OnDpiSliderChanged},
      {SenderMatch::kName, "btn_MouseAdv_FireCtrl", &MousePage::OnFireSliderChanged},
      {SenderMatch::kName, "slider_MouseLed_BrightVal", &MousePage::OnBrightnessChanged},
      {SenderMatch::kName, "slider_MouseLed_SpeedVal", &MousePage::OnSpeedChanged},
      {SenderMatch::kName, "Slider_Sleep_Time", &MousePage::OnSleepSliderChanged},
  }};
  const SenderRow<Handler>* row = FindSenderRow(kRows, sender);
  if (row && row->handler) (this->*row->handler)(sender, type == notify::kValueChanged);
}

// "killfocus" and "return" of a typed value.
void MousePage::CommitDpiEdit(CControlUI& sender) {
  using Handler = void (MousePage::*)(CControlUI&);
  static constexpr std::array<SenderRow<Handler>, 2> kRows = {{
      {SenderMatch::kNameContains, kDpiLevelBox, &MousePage::CommitDpiBox},
      {SenderMatch::kName, "Edit_Sleep_Time", &MousePage::CommitSleepTime},
  }};
  const SenderRow<Handler>* row = FindSenderRow(kRows, sender);
  if (row && row->handler) (this->*row->handler)(sender);
}

// "itemselect" of a combo box.
void MousePage::OnSelect(CControlUI& sender) {
  using Handler = void (MousePage::*)(CControlUI&);
  // The lighting mode "btn_MouseLed_LedMode" and the profile "btn_Mouse_SelProfile".
  static constexpr std::array<SenderRow<Handler>, 2> kRows = {{
      {SenderMatch::kName, "btn_Mouse_SelProfile", &MousePage::OnProfileSelected},
      {SenderMatch::kName, kLedModeComboName, &MousePage::OnLedModeSelected},
  }};
  const SenderRow<Handler>* row = FindSenderRow(kRows, sender);
  if (row && row->handler) (this->*row->handler)(sender);
}

// The results of the key-function chooser and the colour picker.
void MousePage::OnPopupResult(TNotifyUI& msg) {
  struct Row {
    std::string_view type;
    void (MousePage::*handler)(TNotifyUI&);
  };
  static constexpr std::array<Row, 2> kRows = {{
      {kKeyFunctionChosenNotification, &MousePage::OnKeyFunctionChosen},
      {kColourChosenNotification, &MousePage::OnColourChosen},
  }};
  for (const Row& row : kRows) {
    if (msg.sType == row.type) (this->*row.handler)(msg);
  }
}

// The view options: leaving the key page closes the chooser panel.
void MousePage::OnViewSelected(CControlUI&) {
  EndKeyCapture();
  if (!ControlVisible(kKeySelPanel).value_or(false)) return;
  SetControlVisible(kKeySelPanel, false);
  SetControlVisible(kKeyHidPanel, true);
}

// The panel stays where the page has no other (onlyOnePageVersion).
void MousePage::CloseKeySelection() {
  EndKeyCapture();
  if (onlyOnePageVersion != 0) return;
  SetControlVisible(kKeySelPanel, false);
  SetControlVisible(kKeyHidPanel, true);
}

// The chooser wrote the selected key's binding into the record: its button shows it and, when
// idle, the key is written (keys 18 and 19 to the extra bank). Nothing before a configuration was
// read.
void MousePage::OnKeyFunctionChosen(TNotifyUI& msg) {
  if (msg.lParam != kChoiceApplied) return;
  const int map = config.record.curporfile;
  if (map < 0 || map >= static_cast<int>(config.record.keyMaps.size())) return;
  const KeyMap& keys = config.record.keyMaps[static_cast<size_t>(map)];
  if (selectedKeyControl) {
    if (const auto entry = keys.find(std::string(selectedKeyControl->GetName())); entry != keys.end())
      selectedKeyControl->SetText(entry->second.text);
  }
  if (Idle()) PostDeviceWrite(currentKey >= kFirstExtraBankKey ? ReqExtraKeyAction : ReqKeyAction);
}

// The colour picker's colour goes to the button that opened it.
void MousePage::OnColourChosen(TNotifyUI& msg) {
  CControlUI* button = Find(colourRequester);
  if (!button) return;
  const DWORD colour = static_cast<DWORD>(msg.lParam);
  button->SetBkColor(colour);
  using Handler = void (MousePage::*)(CControlUI&, DWORD colour);
  static constexpr std::array<SenderRow<Handler>, 2> kRows = {{
      {SenderMatch::kNameContains, kDpiLevelColour, &MousePage::OnDpiColourChosen},
      {SenderMatch::kNameContains, "btn_MouseLed_ColVal", &MousePage::OnLedColourChosen},
  }};
  const SenderRow<Handler>* row = FindSenderRow(kRows, *button);
  if (row && row->handler) (this->*row->handler)(*button, colour);
}

void MousePage::SaveAll() {
  if (!config.deviceFolder.empty()) config.SaveConfigAndDpiTables();
  UpdateMacroUsage();
  macroStoreRef.RebuildDocument();
  macroStoreRef.SaveConfig();
  if (mainWindow) mainWindow->PostMessage(WM_MacroBindingsChanged, 1, 0);
}

// Saves, then writes the part of the last write request (or a pending option or the fire keys).
// A run that is going on keeps its image and its hold: the click only saves.
void MousePage::OnApplyClick(CControlUI&, const std::string&) {
  SaveAll();
  bool idle = false;
  if (!deviceBusy.compare_exchange_strong(idle, true)) return;
  deviceImage.CollectFromConfig(config.record, macroStoreRef);
  SetControlVisible(kApplyBarName, true);
  StartApplyWorker(ApplyScope::kOnePart, BusyHold::kHandedOver);
}

}  // namespace mousecfg
