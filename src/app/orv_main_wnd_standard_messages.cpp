// The standard window messages the main window treats before its controls see them.
#include <algorithm>
#include <array>

#include "app/orv_main_wnd.h"
#include "device/events/device_messages.h"
#include "platform/dui/layouts.h"
#include "platform/dui/option.h"
#include "ui/main_window_messages.h"

namespace mousecfg {

namespace {

POINT PointOf(LPARAM lParam) {
  return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

// The macro page's controls a press on which is not a move away from the edited macro.
constexpr std::array<std::string_view, 9> kMacroEditControls = {
    "opt_Macro_CycleUntilRelease",
    "opt_Macro_CycleUntilClick",
    "opt_Macro_CycleTimes",
    "Edit_Macro_Time",
    "btn_Macro_Record",
    "btn_Macro_InsertKey",
    "btn_Macro_Delete",
    "opt_Macro_AddMacGroup",
    "opt_Macro_AddNewMac",
};

}  // namespace

bool COrvMainWnd::HandleStandardMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE: {
      if (CWindowWnd* box = keptMessageBox.get()) CentreOverWindow(*box);
      const WindowHandle progress = WindowRegistry::FindWindow(std::nullopt, kApplyProgressTitle);
      if (CWindowWnd* window = WindowRegistry::Lookup(progress)) CentreOverWindow(*window);
      return false;
    }
    case WM_CLOSE:
      // Claimed, so the window stays until the program's ending has saved and joined the threads.
      ExitApplication();
      return true;
    case WM_MOUSEACTIVATE:
      OnMouseActivateWithKeyChooser();
      ReText();
      return false;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) FlashWindow(true);
      return false;
    case WM_MOUSEWHEEL:
      if (CControlUI* focus = FindControl("TmpFocusButton")) focus->SetFocus();
      return false;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      PassKeyToRecorder(message, wParam, lParam);
      // Enter and Space never reach a focused button, which would take them for a click; an edit
      // takes them as typing (Enter ends the entry).
      return message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_SPACE) && !FocusIsEdit();
    case WM_RecordTabKey:
      PassKeyToRecorder(WM_KEYDOWN, VK_TAB, lParam);
      return true;
    case WM_DESTROY:
      // A recording cannot outlive the window its keys go to.
      macroStore_.recorderHook.reset();
      return false;
    case WM_DEVICECHANGE:
      OnDeviceChange(wParam);
      return false;
    case WM_LBUTTONDOWN:
      // While a recording runs only the record button takes the mouse.
      if (macroPage_.IsRecording()) return RecordingGuardClaims(WM_LBUTTONDOWN, lParam);
      OnMacroPagePress(lParam);
      OnPressWithKeyChooser(lParam);
      return false;
    case WM_LBUTTONUP:
      return macroPage_.IsRecording() && RecordingGuardClaims(WM_LBUTTONUP, lParam);
    case WM_RBUTTONUP:
      OnMacroPageRightRelease(lParam);
      return false;
    case WM_INPUTLANGCHANGE:
      OnInputLanguageChange();
      [[fallthrough]];
    case WM_ACTIVATE:
      // Activated while minimised: the link may have changed meanwhile.
      if ((wParam & 0xFFFF) != 0 && (wParam >> 16) != 0) {
        SelectActiveDeviceSlot(StatusPollAfter::kFullCheck);
        RefreshLinkStateUi(LinkSync::kNone);
      }
      return false;
    case WM_TIMER:
      OnStatusPollTimer(wParam);
      return false;
    default:
      return false;
  }
}

void COrvMainWnd::PassKeyToRecorder(UINT message, WPARAM wParam, LPARAM lParam) {
  TNotifyUI msg;
  msg.sType = kRecordKeyNotification;
  msg.wParam = wParam;
  msg.lParam = lParam;
  macroPage_.OnRecordKeyMessage(msg, message);
}

// A press away from the record button is swallowed (over no control it is left alone); a release
// away from it, over no control too, tells the user why.
bool COrvMainWnd::RecordingGuardClaims(UINT message, LPARAM lParam) {
  CControlUI* control = m_PaintManager.FindControl(PointOf(lParam));
  if (control && control->GetName() == kRecordButtonName) return false;
  if (message == WM_LBUTTONDOWN) return control != nullptr;
  macroPage_.WarnRecordingRuns();
  return true;
}

bool COrvMainWnd::MacroPageShown() {
  const auto* button = dynamic_cast<COptionUI*>(FindControl("btn_Mac"));
  return button && button->IsSelected();
}

void COrvMainWnd::OnMacroPagePress(LPARAM lParam) {
  const POINT point = PointOf(lParam);
  CControlUI* control = m_PaintManager.FindControl(point);
  CControlUI* tree = FindControl(kMacroTreeName);
  CControlUI* steps = FindControl(kMacroStepListName);
  if (!control || !MacroPageShown() || !tree || !steps) return;
  const std::string name(control->GetName());
  if (name == kRepeatCountEditName) macroPage_.boundMacroEdited = true;
  if (tree->GetPos().Contains(point) || steps->GetPos().Contains(point) || !macroPage_.boundMacroEdited)
    return;
  if (std::find(kMacroEditControls.begin(), kMacroEditControls.end(), name) != kMacroEditControls.end())
    return;
  mousePage_->keysOnlyWrite = true;
  mousePage_->RefreshMacroBoundKeys();
  SendMessage(WM_ApplyMacroEdit);
}

void COrvMainWnd::OnMacroPageRightRelease(LPARAM lParam) {
  auto* tree = dynamic_cast<CTreeViewUI*>(FindControl(kMacroTreeName));
  if (!tree || !MacroPageShown() || tree->GetCount() > 0) return;
  const POINT point = PointOf(lParam);
  const RECT rect = tree->GetPos();
  if (point.x < rect.left || point.x > rect.right || point.y < rect.top || point.y > rect.bottom) return;
  macroPage_.OpenEmptyTreeMenu(ClientToScreen(point));
}

// The key names of the shown macro follow the new keyboard layout.
void COrvMainWnd::OnInputLanguageChange() {
  const auto* tabs = dynamic_cast<CTabLayoutUI*>(FindControl("tab_main"));
  if (!tabs || tabs->GetCurSel() != 1 || macroPage_.SelectedMacro() < 0) return;
  // Shown again below, the steps recorded so far must all be counted.
  if (macroPage_.IsRecording()) macroStore_.CountRecordedSteps();
  macroPage_.ShowMacroSteps();
}

bool COrvMainWnd::FocusIsEdit() {
  CControlUI* focus = m_PaintManager.GetFocus();
  return focus && focus->GetInterface("Edit") != nullptr;
}

// Moves the other window, keeping its size, so that its centre lies over this one's (each half
// cut toward zero, also for a window larger than this one).
void COrvMainWnd::CentreOverWindow(CWindowWnd& other) {
  const RECT main = GetWindowRect();
  const RECT rect = other.GetWindowRect();
  other.MoveWindow(main.left + (main.Width() - rect.Width()) / 2,
                   main.top + (main.Height() - rect.Height()) / 2, rect.Width(), rect.Height());
}

}  // namespace mousecfg
