// The mouse page's notifications: the dispatch, the clicks, the key selection, the colour picker
// and the system's mouse settings.
#include <algorithm>

#include "pages/mouse/dpi_rate_view.h"
#include "pages/mouse/key_chooser_controls.h"
#include "pages/mouse/mouse_page.h"
#include "pages/mouse/sender_rows.h"
#include "platform/debug/debug_output.h"
#include "platform/env/environment.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

// The dispatch's branch 11 claims this notification and does nothing with it, so it never reaches
// the popup-result branch after it.
constexpr std::string_view kLedSwitchNotification = "MouseLedSwitch";
// Return moves the focus to this control, taking it off the edit whose value was just committed.
constexpr const char* kDpiEditFocusTarget = "btn_Macro_Temp";
// OpenColourPicker gives this control the focus first, taking it off the colour button whose
// setfocus opened the picker.
constexpr const char* kColourFocusTarget = "btn_Mouse_Temp";
// The picker's rectangle is offset from the main window's top-left corner: with the window at
// (100, 50) it spans (510, 250) to (884, 730).
constexpr int kColourPickerLeft = 410;  // from the main window's top-left corner
constexpr int kColourPickerTop = 200;
constexpr int kColourPickerWidth = 374;
constexpr int kColourPickerHeight = 480;

// A substring match, so every numbered colour button of the advanced and lighting views opens the
// picker on setfocus.
bool IsColourButton(std::string_view name) {
  return name.find("btn_MouseAdv_Color") != std::string_view::npos ||
         name.find("btn_MouseLed_ColVal") != std::string_view::npos;
}

// The system's mouse settings on the desktops we know; a row runs when its program is on PATH.
struct MouseSettingsRow {
  std::string_view desktop;  // as $XDG_CURRENT_DESKTOP names it
  std::vector<std::string> argv;
};
// Within each pass the rows are tried in order and the first whose program is on PATH runs, so on
// KDE kcmshell6 goes before kcmshell5.
const std::array<MouseSettingsRow, 4> kMouseSettingsRows = {{
    {"GNOME", {"gnome-control-center", "mouse"}},
    {"KDE", {"kcmshell6", "kcm_mouse"}},
    {"KDE", {"kcmshell5", "mouse"}},
    {"XFCE", {"xfce4-mouse-settings"}},
}};

// Whether the desktop is one of those $XDG_CURRENT_DESKTOP names (a list separated by ':').
bool IsCurrentDesktop(std::string_view desktop, const std::string& currentDesktops) {
  // Compared without regard to case: "ubuntu:GNOME" splits into "ubuntu" and "GNOME", and the
  // GNOME row counts as current.
  const std::vector<std::string> names = SplitString(currentDesktops, ":");
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return EqualsIgnoreCase(n, desktop); });
}

}  // namespace

// The branches are tried in order, so the key chooser's controls and its recorded keys go only to
// the chooser, whatever the notification type.
void MousePage::Notify(TNotifyUI& msg) {
  if (!paintManager) return;  // before Init
  CControlUI* sender = msg.pSender;
  const std::string name(sender ? sender->GetName() : std::string_view());
  const std::string_view type = msg.sType;
  // 1. The chooser's own controls and the keys it records.
  if (std::find(keySelControls.begin(), keySelControls.end(), name) != keySelControls.end() ||
      type == kChooserKeyNotification) {
    if (keySelPopup) keySelPopup->OnNotify(msg);
    // Apply and Cancel close the panel only after the popup has handled the click.
    if (type == notify::kClick && (name == kChooserApply || name == kChooserCancel)) CloseKeySelection();
  } else if (type == notify::kSetFocus) {  // 2
    if (IsColourButton(name)) OpenColourPicker(name);
  } else if (type == notify::kMouseEnter) {  // 3: nothing the user sees
  } else if (type == notify::kMouseLeave) {  // 4
    RefreshKeyPage(name);
  } else if (type == notify::kKillFocus || type == notify::kReturn) {  // 5
    // SelectOptionUnnoticed sets the flag before selecting an option itself; it is cleared here
    // and in branch 7, so it swallows the next killfocus, return or selectchanged.
    if (!ignoreNextOptionChange && sender) {
      CommitDpiEdit(*sender);
      if (type == notify::kReturn) {
        if (CControlUI* target = Find(kDpiEditFocusTarget)) target->SetFocus();
      }
    }
    ignoreNextOptionChange = false;
  } else if (type == notify::kClick) {  // 6
    if (sender) OnClick(*sender);
  } else if (type == notify::kSelectChanged) {  // 7
    if (!ignoreNextOptionChange && !skinChanging && sender) OnOptionSelected(*sender);
    ignoreNextOptionChange = false;
  } else if (type == notify::kMoveValueChanged || type == notify::kValueChanged) {  // 8
    if (sender) OnSliderChanged(*sender, type);
  } else if (type == kMenuClickNotification) {  // 9
    OnConfigMenu(sender, msg);
  } else if (type == notify::kItemSelect) {  // 10
    // PutBackProfileCombo raises profileComboReverting around its own SelectItem, so the
    // itemselect that put-back causes is not taken as the user's pick.
    if (!profileComboReverting && !skinChanging && sender) OnSelect(*sender);
  } else if (type == kLedSwitchNotification) {                                               // 11
  } else if (type == kKeyFunctionChosenNotification || type == kColourChosenNotification) {  // 12
    OnPopupResult(msg);
  }  // 13. Anything else: nothing.
}

void MousePage::OnClick(CControlUI& sender) {
  using Handler = void (MousePage::*)(CControlUI&, const std::string&);
  static constexpr std::array<SenderRow<Handler>, 10> kRows = {{
      {SenderMatch::kName, "lab_Mouse", nullptr},
      {SenderMatch::kName, "btn_Mouse_TempButn", nullptr},
      {SenderMatch::kName, "Chk_MouseLed_SymnetryVal", nullptr},
      {SenderMatch::kName, "btn_Mouse_Apply", &MousePage::OnApplyClick},
      {SenderMatch::kNameContains, kKeyButtonPrefix, &MousePage::ShowKeySelection},
      {SenderMatch::kNameContains, kKeyMarkPrefix, &MousePage::ShowKeySelection},
      {SenderMatch::kNameContains, kDpiLevelEnableBox, &MousePage::OnDpiLevelEnableClick},
      {SenderMatch::kNameContains, "chk_MouseLed_ColEn", &MousePage::OnLedColorEnableClick},
      {SenderMatch::kName, "btn_MouseAdv_Sysproperties", &MousePage::OpenMouseSettings},
      {SenderMatch::kName, "btn_Mouse_More", &MousePage::OpenMoreMenu},
  }};
  // A row with a null handler is a click the page claims without acting on it.
  const SenderRow<Handler>* row = FindSenderRow(kRows, sender);
  if (row && row->handler) (this->*row->handler)(sender, std::string(sender.GetName()));
}

void MousePage::ShowKeyButtonTexts() {
  if (paintManager) keyPage.ShowButtonTexts(*paintManager, config.record);
}

void MousePage::ShowKeySelection(CControlUI& control, const std::string& name) {
  if (tipPopup) tipPopup->ShowWindow(false, false);
  const std::optional<int> key = KeyNumberOf(name);
  // Without a key number the panel and the selection stay as they were.
  if (!key) return;  // no key of the page
  SetControlVisible(kKeySelPanel, true);
  SetControlVisible(kKeyHidPanel, false);
  currentKey = *key;
  // The selection is looked up by the key button's name built from the number, so a click on a
  // key's mark also selects its button; if none is found OpenKeyChooser does nothing.
  selectedKeyControl = Find(KeyButtonName(*key));
  keyPage.Highlight(*paintManager, *key);
  if (selectedKeyControl) selectedKeyControl->NeedParentUpdate();
  DebugOutput("key " + std::to_string(*key) + " selected");
  OpenKeyChooser();
  if (CControlUI* panel = Find(kKeySelPanel)) panel->NeedUpdate();
}

void MousePage::OpenKeyChooser() {
  if (!keySelPopup || !selectedKeyControl) return;
  keySelPopup->Show(selectedKeyControl, &config.record, &macroStoreRef, paintManager, mainWindow, texts.tip,
                    texts.onlyOneKey, texts.ok, texts.cancel, false);
}

void MousePage::EndKeyCapture() {
  if (keySelPopup) keySelPopup->EndKeyCapture();
}

void MousePage::RefreshKeyPage(const std::string& name) { keyPage.Refresh(*paintManager, name, currentKey); }

void MousePage::OpenColourPicker(const std::string& name) {
  if (CControlUI* target = Find(kColourFocusTarget)) target->SetFocus();
  // OnColourChosen later finds the button by this name to give it the chosen colour.
  colourRequester = name;
  const CControlUI* button = Find(name);
  // A button that cannot be found starts the picker at 0.
  const DWORD colour = button ? button->GetBkColor() : 0;
  // Without a picker or main window only a debug line is written, and colourRequester stays set.
  if (!colourPicker || !mainWindow) {
    DebugOutput("no colour picker to open for " + name);
    return;
  }
  const RECT main = mainWindow->GetWindowRect();
  const int left = main.left + kColourPickerLeft;
  const int top = main.top + kColourPickerTop;
  colourPicker->ShowModal(*mainWindow, colour,
                          RECT{left, top, left + kColourPickerWidth, top + kColourPickerHeight});
}

// The system's mouse settings: the rows of the current desktop first, then the others.
void MousePage::OpenMouseSettings(CControlUI&, const std::string&) {
  const std::string desktops = EnvironmentValue("XDG_CURRENT_DESKTOP").value_or("");
  // Two passes: with XDG_CURRENT_DESKTOP "KDE" and only kcmshell5 installed, the first pass skips
  // GNOME and XFCE, finds no kcmshell6 and starts kcmshell5; only when no current-desktop row's
  // program is found does the second pass try the other desktops.
  for (const bool currentDesktop : {true, false}) {
    for (const MouseSettingsRow& row : kMouseSettingsRows) {
      if (IsCurrentDesktop(row.desktop, desktops) != currentDesktop || !FindProgramOnPath(row.argv[0]))
        continue;
      startProgram(row.argv);
      return;
    }
  }
  DebugOutput("no program for the system's mouse settings on PATH");
}

}  // namespace mousecfg
