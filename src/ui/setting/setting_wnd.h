#pragma once
// Setting: the modal settings window the main window opens from its settings button. It shows and
// changes the program-wide settings of res/Set.ini - language, start at logon and start hidden, the
// DPI toast, the lighting switch, the close behaviour, and the power and sensor options the mouse
// page edits too - writes every change at once and tells its owner (the main window) with a custom
// message, which forwards device options to the mouse. It also shows the mouse's charge count,
// opens the web links of res/Set.ini and asks the owner to start the updater.
//
// The window answers the control-text query from its copy of the common language texts while it
// is open, and deletes itself when it is destroyed. Every way it closes by itself (its close
// button, the update button, the window manager's close) ends with one WM_SettingClosed to the
// owner, which brings its own texts back. UI thread.
//
// Files: setting_wnd.cpp (creation, loading the controls, the sensor rows, the charge count),
// setting_wnd_notify.cpp (the notifications, the time edits and sliders, the switches, links).
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/transport/device_link.h"
#include "platform/dui/window_impl_base.h"
#include "platform/fs/fs.h"
#include "platform/sys/start_program.h"
#include "ui/language_codes.h"

namespace mousecfg {

struct SettingTimeRow;

// What the window works with besides its fields.
struct SettingParts {
  DeviceLink& link;                         // the charge-count read
  std::atomic<bool>& deviceBusy;            // the mouse page's: a device operation runs
  std::atomic<bool>& profileSwitchPending;  // the mouse page's: a profile switch waits
  const ProgramFolder& folder;              // res/Set.ini
  std::filesystem::path programFile;        // what a start-at-logon entry starts
  ProgramStarter starter = StartProgram;    // how links are opened
};

// The label of a charge count that could not be read.
inline constexpr std::string_view kNoChargeCount = "-";

// What Setting::SetAutoRun does, for the main window's start-up too.
int SetAutoRun(bool atLogon, std::string_view name, const fs::path& programFile, bool hidden);

class Setting : public WindowImplBase {
 public:
  explicit Setting(SettingParts parts);

  std::string GetWindowClassName() const override { return "setting"; }
  std::optional<std::string> QueryControlText(std::string_view id, std::string_view type) override;
  void Notify(TNotifyUI& msg) override;

  // Brings the start-at-logon entry named name in line with atLogon (started hidden when the
  // window's start-hidden value is set): 1 done, 0 failed, -1 asked to remove an entry that is
  // not there.
  int SetAutoRun(bool atLogon, std::string_view name);

  // --- Fields: the creator sets the texts, the chip, the close choice and the red point ---
  LanguageTexts languageTexts;
  WindowHandle ownerWindow = kNoWindow;
  fs::path setIniPath;
  int closeOption = 0;
  int remind = 1;
  int chipIndex = 0;
  int language = 0;
  int dpiPopEn = 0;
  int automaticallyOpen = 0;
  int automaticallyHide = 0;
  int savePowerSelect = 0;
  int straightLineCorrect = 0;
  int rippleControl = 0;
  int liftOffOption = 0;
  int sleepTime = 0;  // minutes
  int pdTime = 0;     // minutes
  std::uint8_t chargeCount = 0;
  std::string chargeCountText;
  bool initialising = false;
  std::atomic<bool>& deviceBusy;
  std::atomic<bool>& profileSwitchPending;
  int overallLightControl = 0;
  bool redPointFlag = false;

 protected:
  std::string GetSkinFile() const override { return "setting.xml"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void OnFinalMessage(WindowHandle handle) override;

 private:
  // --- setting_wnd.cpp ---
  void LoadSettings();
  void ReadSettings();
  void ShowSwitches();
  void ShowTime(const SettingTimeRow& row);
  void ShowSensorOptions();
  // Shows or hides the sensor option rows and sets the lift-off texts by the chip.
  void ShowOptionsForVariant();
  void ShowChargeCount();
  void ShowCloseChoice();
  void PreselectLanguage();

  // --- setting_wnd_notify.cpp ---
  void OnClick(TNotifyUI& msg) override;
  void OnSelectChanged(std::string_view name);
  void OnLanguageChosen();
  void OnCloseChoice(int choice);
  void OnRemindAgain();
  void OnAutomaticallyOpen();
  void OnAutomaticallyHide();
  void FlipSwitch(int& value, std::string_view key);
  void OpenLink(std::string_view name);
  void OnTimeEditCommitted(const SettingTimeRow& row);
  void OnTimeSliderChanged(const SettingTimeRow& row, bool released);
  // The time row of a slider or an edit; null for any other name.
  static const SettingTimeRow* TimeRowOfSlider(std::string_view name);
  static const SettingTimeRow* TimeRowOfEdit(std::string_view name);
  // A typed or dragged time within its row's range; a loaded one within its slider's.
  int ClampTime(const SettingTimeRow& row, int minutes);
  int ClampToSlider(const SettingTimeRow& row, int minutes);
  void SetTime(const SettingTimeRow& row, int minutes);
  // Brings the window to the front of the others without moving it.
  void Nudge();
  void WriteSetKey(std::string_view key, int value);
  // Posts WM_SettingClosed to the owner unless it was posted already.
  void AnnounceClosing();

  // Helpers over the paint manager; a control the skin lacks is skipped.
  template <class T>
  T* Find(std::string_view name) {
    return dynamic_cast<T*>(m_PaintManager.FindControl(name));
  }
  void SetText(std::string_view name, const std::string& text);
  void SetVisible(std::string_view name, bool visible);
  void SelectSilently(std::string_view name, bool selected);
  LRESULT SendToOwner(UINT message, WPARAM wParam, LPARAM lParam);

  DeviceLink& link_;
  std::filesystem::path programFile_;
  ProgramStarter starter_;
  bool closingAnnounced_ = false;
};

}  // namespace mousecfg
