// The settings window's notifications: each change is written to res/Set.ini at once and told to
// the owner; the switches flip the stored value (the click comes before the box toggles).
#include <algorithm>
#include <tuple>

#include "config/settings/set_ini.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/edit.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "platform/dui/option_groups.h"
#include "platform/dui/progress.h"
#include "platform/ini/ini.h"
#include "platform/sys/web_link.h"
#include "ui/setting/setting_rows.h"

namespace mousecfg {

namespace {

bool IsSelected(CControlUI* control) {
  const auto* option = dynamic_cast<const COptionUI*>(control);
  return option && option->IsSelected();
}

}  // namespace

// Dispatches by notification type: window-init loads the controls, a pick in the language list
// goes to the language, option selection changes go to the power and sensor handlers, slider moves
// and releases go to their time row, and an edit's focus loss or Return commits its time row;
// every notification then also reaches the base class's handling.
void Setting::Notify(TNotifyUI& msg) {
  // A notification without a sender gets an empty name, so the comparisons below never read
  // through a null sender.
  const std::string_view name = msg.pSender ? msg.pSender->GetName() : std::string_view();
  if (msg.sType == notify::kWindowInit) {
    LoadSettings();
  } else if (msg.sType == notify::kItemSelect && name == kLanguageList) {
    OnLanguageChosen();
  } else if (msg.sType == notify::kSelectChanged) {
    // While initialising is set, selection changes are not taken as the user's, so nothing is
    // written to Set.ini or sent to the owner.
    if (!initialising) OnSelectChanged(name);
  } else if (msg.sType == notify::kMoveValueChanged || msg.sType == notify::kValueChanged) {
    // kValueChanged marks the release: a drag raises kMoveValueChanged with released false and
    // only stores each time, and the release alone may send it to the mouse.
    if (const SettingTimeRow* row = TimeRowOfSlider(name))
      OnTimeSliderChanged(*row, msg.sType == notify::kValueChanged);
  } else if (msg.sType == notify::kKillFocus || msg.sType == notify::kReturn) {
    if (const SettingTimeRow* row = TimeRowOfEdit(name)) OnTimeEditCommitted(*row);
  }
  WindowImplBase::Notify(msg);
}

LRESULT Setting::HandleCustomMessage(UINT message, WPARAM, LPARAM, bool& handled) {
  // Left unhandled so the base class still closes the window; closingAnnounced_ keeps this path
  // and the close button's from posting WM_SettingClosed twice.
  handled = false;
  if (message == WM_CLOSE) AnnounceClosing();
  return 0;
}

void Setting::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const std::string_view name = msg.pSender->GetName();
  if (name == "btn_close") {
    AnnounceClosing();
  } else if (name == kMinimizeChoice || name == kExitChoice) {
    // 1 for exit and 0 for minimize, the values closeOption keeps.
    OnCloseChoice(name == kExitChoice ? 1 : 0);
  } else if (name == kRemindAgain) {
    OnRemindAgain();
  } else if (name == "opt_routine") {
    // Opening the routine page rereads the language from Set.ini and sets the three switches from
    // the stored values without raising selection changes.
    language = IniReadInt(setIniPath, set_ini::kSet, set_ini::kLanguage);
    SelectSilently(kAutomaticallyOpen, automaticallyOpen != 0);
    SelectSilently(kAutomaticallyHide, automaticallyHide != 0);
    SelectSilently(kDpiPopSwitch, dpiPopEn != 0);
  } else if (name == "opt_more") {
    SelectSilently(kLightModeSwitch, overallLightControl != 0);
  } else if (name == "opt_about") {
    SetVisible("setting_about_red_point", redPointFlag);
  } else if (name == kAutomaticallyOpen) {
    OnAutomaticallyOpen();
  } else if (name == kAutomaticallyHide) {
    OnAutomaticallyHide();
  } else if (name == kDpiPopSwitch) {
    FlipSwitch(dpiPopEn, set_ini::kDpiPopEn);
  } else if (name == kLightModeSwitch) {
    FlipSwitch(overallLightControl, set_ini::kOverallLightControlEn);
  } else if (name.find(set_ini::kLinkKeyMarker) != std::string_view::npos) {
    OpenLink(name);
  } else if (name == "btn_update") {
    SendToOwner(WM_CheckUpdate, 1, 0);
    // Close's WM_CLOSE reaches HandleCustomMessage, which posts WM_SettingClosed after the update
    // request.
    Close(0);
  }
}

// Each branch reads the box state after the change, stores it in its field, writes it to [Set] and
// sends it to the owner.
void Setting::OnSelectChanged(std::string_view name) {
  if (name == kPowerSaving) {
    savePowerSelect = IsSelected(m_PaintManager.FindControl(kPowerSaving)) ? 1 : 0;
    WriteSetKey(set_ini::kSavePowerSelect, savePowerSelect);
    SendToOwner(WM_SetPowerSaving, savePowerSelect, 0);
  } else if (name == kStraightLine || name == kRipple) {
    // Both sensor boxes are reread whichever changed, so the message carries the current pair, for
    // example straight line off and ripple on gives WPARAM 0, LPARAM 1; a box the skin lacks keeps
    // its old value.
    const std::tuple<const char*, int&, std::string_view> options[] = {
        {kStraightLine, straightLineCorrect, set_ini::kStraightLineCorrectEn},
        {kRipple, rippleControl, set_ini::kRippleCtrlEn}};
    for (const auto& [control, value, key] : options) {
      CControlUI* found = m_PaintManager.FindControl(control);
      if (!found) continue;
      value = IsSelected(found) ? 1 : 0;
      WriteSetKey(key, value);
    }
    SendToOwner(WM_SetSensorOptions, straightLineCorrect, rippleControl);
  } else if (name.find(kLiftOffGroup) != std::string_view::npos) {
    // Only the two heights the mouse knows are taken; another option keeps the old one.
    const int selected = GetSelectedOptionIndex(m_PaintManager, kLiftOffGroup);
    // A selected index of -1 or 2 leaves liftOffOption at its old value, which is still written
    // and sent again.
    if (selected == 0 || selected == 1) liftOffOption = selected;
    WriteSetKey(set_ini::kLODHeight, liftOffOption);
    SendToOwner(WM_SetLiftOff, liftOffOption, 0);
  }
}

void Setting::OnLanguageChosen() {
  const auto* list = Find<CComboUI>(kLanguageList);
  const int index = list ? list->GetCurSel() : -1;
  // A missing list gives -1 and returns before list is used.
  if (index < 0 || index >= list->GetCount()) return;
  std::string code(list->GetItemAt(index)->GetName());
  // The language code is the chosen item's control name; it is sent, not posted, so the owner
  // handles it before this window repaints.
  mousecfg::SendMessage(ownerWindow, WM_LanguageChosen, 0, 0, std::move(code));
  Invalidate();
}

void Setting::OnCloseChoice(int choice) {
  SelectSilently(kExitChoice, choice == 1);
  SelectSilently(kMinimizeChoice, choice == 0);
  closeOption = choice;
  // WPARAM carries the close choice and LPARAM -1 marks the remind value as unchanged;
  // OnRemindAgain uses the opposite layout.
  SendToOwner(WM_SetCloseConfig, static_cast<WPARAM>(choice), -1);
}

void Setting::OnRemindAgain() {
  // Inverted: a ticked box stores remind 0, an unticked one 1.
  remind = IsSelected(m_PaintManager.FindControl(kRemindAgain)) ? 0 : 1;
  mousecfg::PostMessage(ownerWindow, WM_SetCloseConfig, static_cast<WPARAM>(-1), remind);
}

void Setting::OnAutomaticallyOpen() {
  // Switching start at logon off also clears and disables start hidden, and both keys are written
  // because the second may have been reset.
  automaticallyOpen = automaticallyOpen != 0 ? 0 : 1;
  if (CControlUI* hide = m_PaintManager.FindControl(kAutomaticallyHide))
    hide->SetEnabled(automaticallyOpen != 0);
  if (automaticallyOpen == 0) {
    SelectSilently(kAutomaticallyHide, false);
    automaticallyHide = 0;
  }
  SetAutoRun(automaticallyOpen != 0, IniReadString(setIniPath, set_ini::kSet, set_ini::kSoftName));
  WriteSetKey(set_ini::kAutomaticallyOpenEn, automaticallyOpen);
  Nudge();
  WriteSetKey(set_ini::kAutomaticallyHideEn, automaticallyHide);
  Nudge();
}

void Setting::OnAutomaticallyHide() {
  const std::string name = IniReadString(setIniPath, set_ini::kSet, set_ini::kSoftName);
  // The flip comes before SetAutoRun, so the rewritten entry is made with the new start-hidden
  // value.
  automaticallyHide = automaticallyHide != 0 ? 0 : 1;
  SetAutoRun(true, name);
  WriteSetKey(set_ini::kAutomaticallyHideEn, automaticallyHide);
  Nudge();
}

void Setting::FlipSwitch(int& value, std::string_view key) {
  // The click comes before the box toggles, so the stored value is flipped rather than read from
  // the box.
  value = value != 0 ? 0 : 1;
  WriteSetKey(key, value);
  Nudge();
}

// Only web addresses are opened: a stored text never runs a command or opens a local file.
void Setting::OpenLink(std::string_view name) {
  // The clicked control's name is the [Set] key holding the address.
  OpenWebLink(IniReadString(setIniPath, set_ini::kSet, name), starter_);
}

void Setting::OnTimeEditCommitted(const SettingTimeRow& row) {
  const auto* edit = Find<CEditUI>(row.edit);
  // The parsed text is clamped before SetTime puts it back in the edit, so with an edit range of 1
  // to 30 a typed 45 shows, is stored and is sent as 30.
  const int minutes = ClampTime(row, ParseCInt(edit ? edit->GetText() : std::string()));
  SetTime(row, minutes);
  // Unlike a slider release, an edit commit is sent without checking deviceBusy or
  // profileSwitchPending.
  SendToOwner(row.message, static_cast<WPARAM>(minutes), 0);
}

// Every move is stored; the mouse gets the time once the slider is let go, and only while no
// device operation runs.
void Setting::OnTimeSliderChanged(const SettingTimeRow& row, bool released) {
  const auto* slider = Find<CSliderUI>(row.slider);
  if (!slider) return;
  const int minutes = ClampTime(row, slider->GetValue());
  // The row's member pointer chooses which field of this window holds the time.
  this->*row.minutes = minutes;
  // The slider is the source of the value, so only the label and the edit are updated here.
  SetText(row.value, std::to_string(minutes));
  SetText(row.edit, std::to_string(minutes));
  WriteSetKey(row.key, minutes);
  if (released && !deviceBusy && !profileSwitchPending)
    SendToOwner(row.message, static_cast<WPARAM>(minutes), 0);
}

const SettingTimeRow* Setting::TimeRowOfSlider(std::string_view name) {
  // A linear search of the static row table; the pointer returned points into that table.
  const auto row = std::find_if(kTimeRows.begin(), kTimeRows.end(),
                                [&](const SettingTimeRow& r) { return name == r.slider; });
  return row == kTimeRows.end() ? nullptr : &*row;
}

const SettingTimeRow* Setting::TimeRowOfEdit(std::string_view name) {
  const auto row = std::find_if(kTimeRows.begin(), kTimeRows.end(),
                                [&](const SettingTimeRow& r) { return name == r.edit; });
  return row == kTimeRows.end() ? nullptr : &*row;
}

int Setting::ClampTime(const SettingTimeRow& row, int minutes) {
  // A row without an edit range falls back to its slider's range.
  if (!row.editRange) return ClampToSlider(row, minutes);
  return std::clamp(minutes, row.editRange->first, row.editRange->second);
}

// The edit, the value label and the slider show the time, which is stored.
void Setting::SetTime(const SettingTimeRow& row, int minutes) {
  this->*row.minutes = minutes;
  ShowTime(row);
  WriteSetKey(row.key, minutes);
}

// Topmost and at once not topmost again: the window comes to the front where it is.
void Setting::Nudge() {
  SetTopMost(true);
  SetTopMost(false);
}

void Setting::WriteSetKey(std::string_view key, int value) {
  // A failed write is only logged; the field keeps the new value and the owner is still told.
  if (!IniWriteInt(setIniPath, set_ini::kSet, key, value))
    DebugOutput("settings: [Set] " + std::string(key) + " not written to " + setIniPath.string());
}

void Setting::AnnounceClosing() {
  if (closingAnnounced_) return;
  closingAnnounced_ = true;
  // Posted to the window's owner, so it is handled after the current message.
  mousecfg::PostMessage(GetOwner(), WM_SettingClosed, 0, 0);
}

}  // namespace mousecfg
