#pragma once
// MousePage: the controller behind the mouse views of the main window (the key page, the DPI and
// report-rate page, the lighting page, the power and sensor options, the profile selector and the
// More menu with reset, import and export). It holds the configuration of the connected mouse
// (config: the record and the device folder), draws the views from it, turns every edit into a
// change of the record and, when no device operation runs, into a write request to the main
// window (WM_DeviceWrite, or an option message the main window forwards), and owns the device
// image the apply worker writes from, the key-function chooser and the colour picker.
//
// It has no window of its own: its controls belong to the main window's skin and are found by
// name through the main window's paint manager; a control the skin lacks is skipped. The main
// window owns the one page, initialises it at "windowinit" and hands it the notifications of the
// mouse views.
//
// Busy state: deviceBusy is the status poll's and the apply worker's (claimed atomically by whoever
// starts one). The page's own control updates (the Select... operations, moving the current DPI
// level) hold a PageUpdate instead, so that the notifications they cause write nothing without
// the page ever writing deviceBusy: Busy() and Idle() count both.
//
// Threads: the UI thread, except what the apply worker uses (ApplyPage's fields, and
// InvokeOnUiThread, through which it reaches everything else).
//
// Files: mouse_page.cpp (construction, start-up, texts, layouts, the worker's operations, the busy
// state), mouse_page_notify.cpp (notifications, clicks, key selection, colour picker, system mouse
// settings), mouse_page_writes.cpp (edits and the writes they ask for, the apply button),
// mouse_page_profiles.cpp (key binding texts, profile loading and switching),
// mouse_page_config_menu.cpp (the More menu: reset, import and export), and one file per view with
// its drawing and its edits: dpi_rate_view.cpp (DPI levels, report rate, fire), light_view.cpp
// (lighting), power_view.cpp (power and sensor options).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/files/config_exchange.h"
#include "device/apply/apply_page.h"
#include "device/events/main_window_channel.h"
#include "pages/mouse/colour_picker.h"
#include "pages/mouse/key_chooser.h"
#include "pages/mouse/key_page_view.h"
#include "pages/mouse/led_mode_view.h"
#include "pages/mouse/pop_tip_wnd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dui/list.h"
#include "platform/dui/menu.h"
#include "platform/dui/window.h"
#include "platform/fs/fs.h"
#include "platform/sys/start_program.h"
#include "ui/main_window_messages.h"

namespace mousecfg {

// What the main window makes of the key-function chooser's and the colour picker's results.
inline constexpr std::string_view kKeyFunctionChosenNotification = "PopSetValue";
inline constexpr std::string_view kColourChosenNotification = "popcolor_ok";
// The lighting-mode list.
inline constexpr const char* kLedModeComboName = "btn_MouseLed_LedMode";

// The page's texts of the current language, by their language ids; English until the language
// file's texts are taken, so that no box is shown without them.
struct MousePageTexts {
  // "Json Warn": a layout file that cannot be read
  std::string jsonWarn = "The page layout file cannot be read; the page keeps its plain layout.";
  std::string tip = "Note";  // "Tip": title of the layout warning, the chooser's and device boxes
  // "OnlyOneKey": the chooser's left-button warning
  std::string onlyOneKey = "One key must stay the left button.";
  std::string ok = "OK";                                                                    // "MessageOK"
  std::string cancel = "Cancel";                                                            // "MessageCancel"
  std::string noDevice = "No mouse found. Connect the mouse by cable or by its receiver.";  // "NoDevice"
  // "WireLessUnconnectTip", then ...1, ...2, ...3
  std::string wirelessUnlinked = "The receiver is connected, but the mouse is not linked to it.";
  std::string wirelessUnlinked1 = "Switch the mouse on";
  std::string wirelessUnlinked2 = "or move it to wake it up,";
  std::string wirelessUnlinked3 = "or connect it by cable.";
  std::string exportTitle = "Export";  // "Export": the export dialog's title
  std::string importTitle = "Import";  // "Import": the import dialog's title
  std::string deviceBusy = "A write to the mouse is running; try again when it ends.";  // "DeviceBusy"
  // "ResetErr"
  std::string resetError =
      "The mouse's factory settings could not be restored; the program's settings were reset.";
};

class MousePage final : public ApplyPage {
 public:
  MousePage(DeviceLink& link, MacroStore& macroStore, MainWindowChannel& channel, ProgramFolder folder,
            MessageBoxes& boxes, FileDialogs& dialogs);
  ~MousePage() override;

  // Holds the page's own control updates (see the header); UI thread.
  class PageUpdate {
   public:
    explicit PageUpdate(MousePage& page) : page_(page) { ++page_.pageUpdates_; }
    ~PageUpdate() { --page_.pageUpdates_; }
    PageUpdate(const PageUpdate&) = delete;
    PageUpdate& operator=(const PageUpdate&) = delete;

   private:
    MousePage& page_;
  };
  // A status poll, a device write or a page update runs.
  bool Busy() const { return deviceBusy || pageUpdates_ > 0; }
  // Nothing runs and no profile switch waits: an edit may be written at once.
  bool Idle() const { return !Busy() && !profileSwitchPending; }

  // --- Start-up, texts and layouts (mouse_page.cpp) ---
  // Once, at "windowinit": the built-in macros, the key-function texts, the message texts, the
  // settings file and which key panel shows. Gives the names the layouts described so far.
  std::vector<std::string> Init(CWindowWnd* window, CPaintManagerUI* manager);
  // Takes the page's texts from languageTexts (ids compared without regard to case, a later pair
  // winning).
  void LoadMessageTexts();
  // Reads and applies the layout files of a device page under root (its "/Position/" files) and
  // the chooser's layout under skinRoot; a file that cannot be read is said once in a message box
  // and the load goes on. Captures the key page's highlight look; key 0 becomes current (and,
  // with onlyOnePageVersion, highlighted). Gives the names every file described.
  std::vector<std::string> LoadLayout(const std::string& root);

  // --- Notifications (mouse_page_notify.cpp) ---
  void Notify(TNotifyUI& msg);

  // --- The key page ---
  void ShowKeyButtonTexts() override;
  void ShowKeySelection(CControlUI& control, const std::string& name);
  // Opens the key-function chooser for selectedKeyControl (nothing without one), as a key click
  // does; a profile switch, Import and Reset open it again so that it shows the new binding.
  void OpenKeyChooser();
  // The chooser stops taking the keyboard: its panel closes or the page is left.
  void EndKeyCapture();
  void RefreshKeyPage(const std::string& name);

  // Selects a member of an option group as SelectOptionInGroup does, the one "selectchanged" it
  // causes being ignored. Nothing happens, and no notification is left to ignore, when the group
  // has no such member (the user's next edit would be swallowed otherwise).
  void SelectOptionUnnoticed(std::string_view group, int index);

  // --- Writes and saving (mouse_page_writes.cpp) ---
  void PostDeviceWrite(int kind);
  void SendDeviceWrite(int kind);
  void SendOptionMessage(UINT message, WPARAM wParam = 0);
  // The record and the DPI lists, the keys bound to each macro into the macro document; then
  // WM_MacroBindingsChanged (1, 0).
  void SaveAll();

  // --- DPI and report-rate view (dpi_rate_view.cpp) ---
  // Draws the DPI page of the current profile from the record: the DPI lists that are due first,
  // every level's gear brought into the gear table, a disabled current level moved to the next
  // enabled one (NextEnabledDpiLevel); the page's own option changes are ignored.
  void RefreshAdvancedPage();
  // Only level `level`'s box shows, with the DPI text of the current level.
  void RefreshDpiEdits(int level);
  std::string GetDpiGearText(int gear) const;
  // The gear of a typed or reported DPI text (NearestDpiGear); -1 for an empty gear table.
  int FindDpiGear(std::string_view text) const;

  // --- Lighting view (light_view.cpp) ---
  // Re-reads the lighting-mode table, shows the mode items the device offers and takes the
  // profile's lighting mode as the current one.
  void ApplyLedModeEnables();
  // The same from the lighting-mode table in memory.
  void ShowLedModeItems();
  // Redraws the lighting page of the current mode; the page ignores its lighting notifications
  // meanwhile (lightRefreshActive).
  void RefreshLightPage();

  // --- Power and sensor view (power_view.cpp) ---
  // The sensor rows by chip, then the options of res/Set.ini into the record and onto the page
  // without notifications, the sleep time clamped to its slider's range.
  void LoadPowerAndSensorOptions();
  // Shows or hides the sensor option rows and sets the lift-off texts by the record's chip.
  void ShowSensorOptionsByChip();

  // --- Key binding texts (mouse_page_profiles.cpp, over binding_texts.h) ---
  std::string GetMacroBindingText(const std::string& grpGuid, const std::string& macGuid) const;
  // On every profile load and view refresh.
  void RefreshMacroBoundKeys();
  void RefreshRecordedKeyTexts();
  // The keys of this device bound to each macro, into the macro store (in memory).
  void UpdateMacroUsage();

  // --- Profiles (mouse_page_profiles.cpp) ---
  // Reloads the device page: the sensor chip (a status read of the device), the description for
  // it, the saved configuration, every view of the current profile, new stamps when the
  // description has none. hold says who holds deviceBusy for the status read: kClaim claims it
  // for the read (a load that finds it held reads nothing from the device and keeps the chip it
  // knows), kHandedOver means the caller holds it and keeps it.
  void LoadProfile(BusyHold hold);
  // Draws every view of the current profile again, reading nothing.
  void RefreshProfileView();
  // The wireless link state of the device threads (WirelessLinkUp), set by the main window.
  std::atomic<int>* wirelessLinkUpRef = nullptr;

  // --- Reset, import and export (mouse_page_config_menu.cpp) ---
  // "MyMenuClick": the item named by the notification's payload.
  void OnConfigMenu(CControlUI* sender, TNotifyUI& msg);
  WindowRef<CMenuWnd> moreMenu;  // the More menu last opened
  // How Reset puts the factory configuration in place: an atomic write, so a failed one keeps the
  // configuration as it was.
  std::function<bool(const fs::path&, std::string_view)> writeConfigFile = AtomicWriteFile;

  // --- What the apply worker calls ---
  // The three below show what the device chose (also for the main window's device keys) and
  // write nothing: lighting mode 0..13 into the record and onto the lighting page
  // (light_view.cpp); DPI level 0..7 as the current level of the redrawn DPI page, report-rate
  // option 0..3 into the record (0 over Bluetooth) and onto the page (dpi_rate_view.cpp). Other
  // values change nothing.
  void SelectLedMode(int mode) override;
  void SelectDpiLevel(int level) override;
  void SelectReportRateOption(int option) override;
  void SelectProfile(int profile) override;
  std::optional<bool> ControlVisible(std::string_view name) override;
  void SetControlVisible(std::string_view name, bool visible) override;
  void SelectLedModeItemSilently(int index) override;
  void ShowApplyProgress(ApplyProgress progress) override;
  void SelectComboItemSilently(std::string_view comboName, int index);
  void KillStatusPollTimer() override;
  void SetStatusPollTimer() override;
  int ConnectionMode() const override;
  bool InvokeOnUiThread(const std::function<void()>& fn) override;

  // --- Fields (beside ApplyPage's), in the page's order ---
  std::vector<std::string> describedControls;           // named by the layout files, in file order
  std::vector<std::string> keySelControls;              // named by "MouseKeySel.json": the chooser's
  std::string skinRoot = "./res/res_black";             // the skin folder; the main window sets it
  WindowRef<CPopTipWnd> tipPopup;                       // made hidden by Init; goes with the main window
  const std::atomic<int>* connectionModeRef = nullptr;  // the main window's ConnectionMode
  int onlyOnePageVersion = 0;
  bool ignoreNextOptionChange = false;  // the next "selectchanged", "killfocus" or "return" is the page's own
  bool skinChanging = false;            // the main window's skin toggle runs
  LedModeView ledModeView;
  std::unique_ptr<KeyChooser> keySelPopup;  // the key-function chooser, made with the page
  bool skipBleStatusRead = false;
  KeyPageView keyPage;                                             // keyMarkImages and keySelectedTextColour
  std::vector<std::pair<std::string, std::string>> languageTexts;  // (id, text), from the main window
  CControlUI* selectedKeyControl = nullptr;
  std::string colourRequester;
  std::string deviceName;
  fs::path setIniPath;
  MousePageTexts texts;
  CWindowWnd* mainWindow = nullptr;
  CPaintManagerUI* paintManager = nullptr;
  bool profileComboReverting = false;
  std::unique_ptr<ColourPicker> colourPicker;  // the picker window; without one a colour button only logs
  ProgramStarter startProgram = StartProgram;  // how the system's mouse settings are started

 private:
  // Notifications and clicks (mouse_page_notify.cpp).
  void OnClick(CControlUI& sender);
  void OpenColourPicker(const std::string& name);
  void OpenMouseSettings(CControlUI& sender, const std::string& name);

  // Edits and their writes (mouse_page_writes.cpp).
  void OnOptionSelected(CControlUI& sender);
  void OnSliderChanged(CControlUI& sender, std::string_view type);
  void CommitDpiEdit(CControlUI& sender);
  void OnPopupResult(TNotifyUI& msg);
  void OnSelect(CControlUI& sender);
  void OnViewSelected(CControlUI& sender);
  // "btn_MouseKey_Apply" and "btn_MouseKey_Cancel": the chooser's choices are already written.
  void CloseKeySelection();
  void OnKeyFunctionChosen(TNotifyUI& msg);
  void OnColourChosen(TNotifyUI& msg);
  void OnApplyClick(CControlUI& sender, const std::string& name);

  // Profiles (mouse_page_profiles.cpp).
  // Whether drawing the views reads the lighting-mode table of the device description again.
  enum class ModeTable { kReread, kKept };
  void DrawProfileViews(ModeTable modeTable);
  void DisableLevelsFromGearCount();
  void RefreshDpiAndLightViews(ModeTable modeTable);
  void RefreshPowerOptionsView();
  void OnProfileSelected(CControlUI& sender);
  void PutBackProfileCombo(CComboUI& combo);

  // Reset, import and export (mouse_page_config_menu.cpp).
  void OpenMoreMenu(CControlUI& sender, const std::string& name);
  void ExportConfig();
  void ImportConfig();
  void ResetConfig();
  bool ClaimDeviceForConfigChange();
  bool RestoreFactoryConfig();
  void ResetPowerAndSensorOptions();
  void RenewStampsAndWriteAll();
  ConfigExchangeUi ExchangeUi();

  // The record's settings of the current profile (outside 0..2: profile 0).
  int RecordProfile() const;
  CControlUI* Find(std::string_view name) const;
  template <class T>
  T* FindAs(std::string_view name) const {
    return dynamic_cast<T*>(Find(name));
  }

  // The views' helpers and edits (dpi_rate_view.cpp, light_view.cpp, power_view.cpp).
  int ShownProfile() const;  // currentProfile; outside 0..2 profile 0
  DpiProfile& ShownDpiProfile();
  LedModeSettings& ShownLedMode();  // of currentLedMode (outside 0..13: mode 0)
  void SetControlText(std::string_view name, const std::string& text);
  void ShowDpiLevelCaption(int level);
  void ShowCurrentDpiLevel();
  void OnDpiLevelSelected(CControlUI& sender);
  void OnReportRateSelected(CControlUI& sender);
  void OnDpiLevelEnableClick(CControlUI& sender, const std::string& name);
  void OnDpiSliderChanged(CControlUI& sender, bool released);
  void OnFireSliderChanged(CControlUI& sender, bool released);
  void CommitDpiBox(CControlUI& sender);
  void OnDpiColourChosen(CControlUI& button, DWORD colour);
  void OnLedModeSelected(CControlUI& sender);
  void OnDirectionSelected(CControlUI& sender);
  void OnSingleColourSelected(CControlUI& sender);
  void OnLedColorEnableClick(CControlUI& sender, const std::string& name);
  void OnBrightnessChanged(CControlUI& sender, bool released);
  void OnSpeedChanged(CControlUI& sender, bool released);
  void OnLightSliderChanged(CControlUI& sender, int LedModeSettings::*field, std::string_view label,
                            bool released);
  void OnLedColourChosen(CControlUI& button, DWORD colour);
  void OnPowerSavingSelected(CControlUI& sender);
  void OnSensorOptionSelected(CControlUI& sender);
  void OnMoveWakeSelected(CControlUI& sender);
  void OnLiftOffSelected(CControlUI& sender);
  // The record field and the [Set] key take whether the check option is selected.
  void TakeCheckOption(CControlUI& control, std::string_view key, int MouseConfigRecord::*field);
  void OnSleepSliderChanged(CControlUI& sender, bool released);
  void CommitSleepTime(CControlUI& sender);
  void TakeSleepTime(int minutes);

  MainWindowChannel& channel_;
  ProgramFolder folder_;
  MessageBoxes& boxes_;
  FileDialogs& dialogs_;
  int pageUpdates_ = 0;
};

}  // namespace mousecfg
