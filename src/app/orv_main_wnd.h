#pragma once
// COrvMainWnd: the one main window and the object that holds the running program together. It
// owns the device link, the device threads and catalogue (DeviceHub), the mouse page (made by a
// factory), the macro store with the macro page on it and the tray icon. It runs the start-up steps
// (InitWindow once the skin is built, the "windowinit" sequence with the first layout), handles
// the custom and standard window messages, and ends the program (ExitApplication, HideToTray,
// then Shutdown after the loop).
//
// The program entry owns it. Everything here runs on the UI thread; the device threads and the
// apply worker reach it only through its MainWindowChannel.
//
// Files: orv_main_wnd.cpp (construction, start-up, exit and hide), orv_main_wnd_messages.cpp
// (the custom window messages), orv_main_wnd_standard_messages.cpp (the standard ones),
// orv_main_wnd_ble.cpp (the Bluetooth link's events and calls on the window), orv_main_wnd_tray.cpp
// (the tray icon and its menu, the close button and its prompt, hiding and restoring),
// orv_main_wnd_version.cpp (the update check and the version window), orv_main_wnd_language.cpp
// (languages, control texts and the font face), orv_main_wnd_fonts.cpp (the fonts the program ships).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ble_connection.h"
#include "app/main_window_controls.h"
#include "app/main_window_loop_channel.h"
#include "device/dispatch/request_reads.h"
#include "device/input/device_hub.h"
#include "device/transport/device_link.h"
#include "macro/store/macro_store.h"
#include "pages/macro/macro_page.h"
#include "pages/mouse/mouse_page.h"
#include "platform/ble/ble_link.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dui/menu.h"
#include "platform/dui/tray_icon.h"
#include "platform/dui/window_impl_base.h"
#include "ui/close_prompt/close_wnd.h"
#include "ui/language_codes.h"
#include "ui/language_file.h"
#include "ui/layout/home_layout.h"
#include "ui/message_box/msg_wnd.h"
#include "ui/popups/pop_push.h"
#include "ui/resource_root.h"
#include "ui/version/update_services.h"

namespace mousecfg {

class COrvMainWnd;

// What the mouse page is made from.
struct MousePageParts {
  DeviceLink& link;
  MacroStore& macroStore;
  MainWindowChannel& channel;
  const ProgramFolder& folder;
  MessageBoxes& messageBoxes;
  FileDialogs& fileDialogs;
};
using MousePageFactory = std::function<std::unique_ptr<MousePage>(const MousePageParts&)>;

struct MainWindowSetup {
  MessageLoop& loop;
  ProgramFolder folder;
  fs::path programFile;  // the program's full path, for the start-at-logon entry
  ResourceRoot& resourceRoot;
  std::string instanceName;
  std::string commandLine;
  HidBackend& hid;
  HidHotplugSource& deviceNotices;
  IBleLink* ble = nullptr;
  Clock& clock;          // the device threads
  Clock& protocolClock;  // the pacing of device requests
  std::string archivePassword;
  FileDialogs& fileDialogs;
  MessageBoxes& messageBoxes;
  MousePageFactory pageFactory;    // empty: the mouse page itself
  std::function<void()> onReady;   // once "windowinit" and the auto-hide check it posts have run
  RandomSource* random = nullptr;  // where the macro store's GUIDs come from; null: the system's
  // What the update check, the updater's start and the version window use of the system.
  UpdateServices updateServices{};
};

inline constexpr int kMainWindowWidth = 990;
inline constexpr int kMainWindowHeight = 690;
// WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU.
inline constexpr std::uint32_t kMainWindowStyle = 0x96C80000u;
inline constexpr UINT kMainWindowIcon = 107;
inline constexpr const char* kSilentArgument = "-silent";
// The window that shows a running device write's progress.
inline constexpr const char* kApplyProgressTitle = "popApplyProgress";
// The catalogue's first record is the cable device, the second the receiver.
inline constexpr int kCableSlot = 0;
// Whether choosing the active device slot is followed by a full status poll.
enum class StatusPollAfter { kNone, kFullCheck };
// Whether bringing the window in line with the link starts a full synchronisation.
enum class LinkSync { kNone, kStart };
inline constexpr int kReceiverSlot = 1;
// Why a device page is loaded: the device button (a reload when the device or skin changed) or
// the mouse page's tab (only the key texts again).
inline constexpr std::string_view kClickDevice = "ClickDevice";
inline constexpr std::string_view kClickOption = "ClickOption";
inline constexpr const char* kNoDeviceFolder = "NULL";
// Sent by the main window to itself after a device page was loaded: lParam kReloadProfile loads
// the profile, kSavePage saves the page, kRedrawProfile redraws its views.
inline constexpr std::string_view kDeviceConfigNotification = "WM_DeviceConfig";
inline constexpr LPARAM kReloadProfile = 1;
inline constexpr LPARAM kSavePage = 2;
inline constexpr LPARAM kRedrawProfile = 3;

class COrvMainWnd : public WindowImplBase, private BleLinkWindow, public BleEventSink {
 public:
  explicit COrvMainWnd(MainWindowSetup setup);
  ~COrvMainWnd() override;
  COrvMainWnd(const COrvMainWnd&) = delete;
  COrvMainWnd& operator=(const COrvMainWnd&) = delete;

  std::string GetWindowClassName() const override { return InstanceName; }
  // The program's own tags: the selectable card "VerticalLayoutEx" (exact) among them.
  CControlUI* CreateControl(std::string_view className) override;

  // Saves the record and the DPI lists, removes the tray icon and ends the message loop.
  void ExitApplication();
  // Saves as ExitApplication does and hides the window; threads and timers go on.
  void HideToTray();
  // A later start of the program asked to see the window: restores, shows and raises it.
  void ShowOnRequest();
  // The tray icon anew (icon kMainWindowIcon, the window title as tooltip) with the tray menu's
  // items.
  void RecreateTrayIcon();
  // After the message loop ended: releases waiting device threads, waits for a running write,
  // saves again, stops the device threads, removes the fonts the program added.
  void Shutdown();

  // The gear of DPI level `level` of the current profile (a profile outside 0..2 counts as 0); 0
  // for a level outside 0..7.
  int CurrentProfileDpi(int level) const;
  // The device-state message box the window keeps centred over itself; a live previous one closes.
  void KeepMessageBox(CMsgWnd* box);
  CControlUI* FindControl(std::string_view name) { return m_PaintManager.FindControl(name); }

  // Hands a notification to the page shown and says which took it. Until the macro page exists,
  // what is meant for it reaches no page.
  NotifyReceiver RouteNotify(TNotifyUI& msg);

  // --- The link to the mouse (orv_main_wnd_link.cpp) ---
  // The cable record when open, else the receiver's: DeviceSlot, Connected, ConnectionMode and
  // the link's handles (none without an open record). A full status poll may follow, forced when
  // the connection mode changed.
  void SelectActiveDeviceSlot(StatusPollAfter poll);
  // Brings the pages, the status poll timer, the device-state box and the icons in line with the
  // link; with LinkSync::kStart a full synchronisation starts. hold says who holds deviceBusy for
  // it; true when the caller's hold passed to the run that started.
  bool RefreshLinkStateUi(LinkSync sync, BusyHold hold = BusyHold::kClaim);
  // The Bluetooth link came up.
  void OnBleLinkUp();
  void RefreshReportRateOption(bool show);
  // The page of the record's device, for the reason kClickDevice or kClickOption; a record that
  // is not in the catalogue or not a mouse does nothing.
  void SelectDevice(int slot, std::string_view reason);
  // Bluetooth connection attempts asked for so far.
  int BleConnectRequests() const { return bleConnectRequests_; }

  // --- Languages and fonts (orv_main_wnd_language.cpp, orv_main_wnd_fonts.cpp) ---
  // Loads the language of the index (English for an index outside the table) and applies it: the
  // title, the tray icon, the pages' texts, every control text, the [Controls] widths and the font
  // face. LanguageId is the caller's.
  void SwitchLanguage(int index);
  // Reads the file into the text tables, the title, the face and the relayout list; a missing file
  // or section leaves them empty.
  void LoadLanguageFile(const fs::path& path);
  // The first text of the id in the common texts, else in the shown page's.
  std::optional<std::string> QueryControlText(std::string_view id, std::string_view type) override;
  // Gives the language's face to the window's fonts 0 to 99; no face leaves the skin's.
  void ApplyLanguageFont();
  // Reads the font list and adds its fonts to this process (fontsByName, registeredFonts).
  void LoadPrivateFonts(const fs::path& listFile);
  void RemovePrivateFonts();
  // What the box says when the Bluetooth connection failed for good.
  std::string BleConnectFailedText() const override;

  mousecfg::MousePage& MousePage() { return *mousePage_; }
  DeviceHub& Devices() { return hub_; }
  DeviceLink& Link() { return link_; }
  MacroStore& Macros() { return macroStore_; }
  mousecfg::MacroPage& MacroPage() { return macroPage_; }
  MainWindowChannel& Channel() { return channel_; }
  BleConnection& Ble() { return ble_; }
  // Any thread: the event becomes WM_BleEvent.
  void OnBleEvent(std::uint32_t messageNumber, int eventCode, std::string payload) override;

  // --- State the pages, the tray and the link-state code share (their own names) ---
  std::string InstanceName;
  std::string commandLine;
  std::atomic<int> ConnectionMode{kDongleConnection};  // 1 cable, 2 receiver; read by the apply worker
  bool Connected = false;
  int DeviceSlot = 0;  // 0 the cable record, 1 the receiver record
  bool HiddenToTray = false;
  int LanguageId = 0;
  int CloseOption = 0;
  int Remind = 1;
  bool redPointFlag = false;
  bool applyWithMacro = false;
  bool MousePageActive = false;
  RECT savedWindowRect;
  fs::path setIniPath;
  fs::path programFolder;
  fs::path startupDescriptionPath;
  std::string PreResPath1;
  std::string PreResPath2;
  // The language file's texts (each table in file order) and the fonts the program ships.
  std::string windowTitle;
  std::string languageFontFace;
  std::map<std::string, std::string> fontsByName;      // name -> font file, relative to the program folder
  std::map<std::string, std::string> registeredFonts;  // "./res/Font/" + name -> font file
  RelayoutList relayoutList;
  LanguageTexts
      commonTexts;           // "OthersUI": the whole window's control texts; the settings window takes a copy
  LanguageTexts macroTexts;  // "MacroUI"
  LanguageTexts mouseTexts;  // "MouseUI"
  fs::path languageFilePath;
  CTrayIcon trayIcon;
  WindowRef<CMenuWnd> trayMenu;
  std::unique_ptr<CCloseWnd> closePrompt;  // from the close button until the prompt says it closed
  WindowRef<CMsgWnd> keptMessageBox;
  WindowRef<CPopPush> dpiToast;  // none when it could not be made: DPI changes then show nothing
  DpiToastInfo dpiToastInfo;
  HomeLayout homeLayout;
  int lastLinkState = 0;
  bool centredOnce = false;
  bool pageReloadPending = false;
  std::string currentDeviceFolder = kNoDeviceFolder;
  std::string lastPageButton = kNoDeviceFolder;

 protected:
  std::string GetSkinFile() const override { return "MainWnd.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  // Start-up (orv_main_wnd.cpp).
  void OnWindowInit();
  // "WM_DeviceConfig" (wParam 1): lParam 1 reloads the mouse page's profile, 2 saves the page, 3
  // redraws its views.
  void OnDeviceConfig(const TNotifyUI& msg);
  void ApplyStartAtLogon();
  void SelectOption(std::string_view name);
  void SaveConfigAndDpiLists();
  // The one place a device write run starts (full 1: a full synchronisation).
  bool StartApplyRun(ApplyScope scope);
  // The record's current profile (curporfile) as an index: outside 0..2 it is profile 0.
  int ProfileIndex() const;
  // The catalogue record of a message's device index; null for an index without one.
  const DeviceRecord* RecordOf(LPARAM deviceIndex);
  bool IsUsable(const DeviceRecord& record) const;

  // The main window's own controls (orv_main_wnd_notify.cpp). False when the click was refused
  // while a macro-only write is pending.
  bool OnMainControlClick(CControlUI& sender);
  void Minimise();
  void OnDeviceButton();
  void OnMacroPageButton();
  void OnMousePageButton();
  // The settings window, modal over the main window and its overlay.
  void OpenSettings();
  // The records' write and read handles become the link's, only from an open record.
  void UseHandlesOf(int slot);

  // The skin toggle (orv_main_wnd_skin.cpp): a folder without the main window's skin is refused,
  // changing nothing.
  std::string SkinFolderRefusal(const std::string& folder) const;
  void ToggleSkin(CControlUI& sender);

  // The link (orv_main_wnd_link.cpp).
  bool IsRecordOpen(int slot);
  LinkStatusRead ReadActiveLinkStatus();
  void OnDeviceStatusPoll(WPARAM wParam, LPARAM lParam);
  void ShowBattery(int level, bool charging);
  void ShowDisconnected(bool bluetooth);
  void OpenDeviceStateBox();
  bool ShowConnected(bool bluetooth, LinkSync sync, BusyHold hold);
  void ReselectShownPage();
  std::string ConnectionIcon();
  void SetConnectionIcon();
  std::string DeviceLayoutRoot(const std::string& folder) const;
  // The page's layouts, key maps and profile for a device folder, or only its key texts again.
  void LoadDevicePage(std::string_view reason, const std::string& folder, const std::string& name);
  void OnStatusPollTimer(WPARAM timerId);
  // A Bluetooth connection attempt asked for by a device change (each one counted).
  void RequestBleConnect();
  int ShownProfile() const;  // the page's currentProfile; outside 0..2 profile 0

  // Custom messages (orv_main_wnd_messages.cpp).
  bool HandleDeviceMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnDeviceDpiKey(WPARAM wParam, LPARAM lParam);
  void OnDeviceProfileKey(WPARAM wParam, LPARAM lParam);
  void OnDeviceLedKey(WPARAM wParam, LPARAM lParam);
  void OnDeviceRateKey(WPARAM wParam, LPARAM lParam);
  void OnDeviceDpiChanged(LPARAM lParam);

  // The update check and the version window (orv_main_wnd_version.cpp). wParam 1 starts the
  // updater; any other value asks the update service first.
  void OnCheckUpdate(WPARAM wParam);
  void OpenVersionWindow();

  // The DPI toast (orv_main_wnd_toast.cpp): made at start and again after a skin change (the old
  // one closed), closed with the window; shown on the device's DPI changes while [Set] DpiPopEn is on.
  void OpenDpiToast();
  void CloseDpiToast();
  void ShowDpiToastIfEnabled(int level, int gear, LPARAM deviceIndex);
  // The toast's level bar reaches the record's gear count.
  void SyncDpiToastMax();
  // WM_DeviceWrite, the settings messages and the popup results (the page's own handling).
  bool HandlePageMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnMenuCommand();
  void OnAutoHideCheck();
  void OnSettingClosed();
  // WM_MacroStepApplied and WM_MacroStepCancelled become "macsetclose" and "macsetcancel".
  void OnStepPopupResult(UINT message, WPARAM wParam);
  void OnShowOverlay(WPARAM wParam);
  void OnApplyProgress(WPARAM wParam, LPARAM lParam);
  void OnMacroBindingsChanged();
  void OnApplyMacroEdit();
  void ReText();
  // WM_LanguageChosen (the code the message's payload) and WM_MaxDataWarn.
  void OnLanguageChosen();
  void OnMaxDataWarn();
  // The kept device-state box in the language now shown.
  void ReTextKeptBox();
  // The two rows of the macro page that keep their place when widths change.
  void FloatMacroRows();
  // What the device-state box of that kind says.
  std::string DeviceStateMessage(DeviceMessageKind kind) const;
  void SetVisible(std::string_view name, bool visible);

  // The tray, the close button and its prompt (orv_main_wnd_tray.cpp).
  enum class TrayRestore { kDoubleClick, kMenuShow };
  bool HandleTrayMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCloseButton();
  // False when the prompt could not be made.
  bool OpenClosePrompt();
  // Closes a prompt still held and lets it go.
  void DropClosePrompt();
  void OnSetCloseConfig(WPARAM wParam, LPARAM lParam);
  void OnCloseConfirmed();
  void OnClosePromptClosed(WPARAM prompt);
  void OnMessageBoxClosed();
  void OnTrayNotify(LPARAM mouseMessage);
  void OpenTrayMenu();
  void RestoreFromTray(TrayRestore how);
  void RestoreApplyProgressWindow();

  // Standard messages (orv_main_wnd_standard_messages.cpp); true when claimed.
  bool HandleStandardMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool FocusIsEdit();
  bool MacroPageShown();
  // A press on the macro page: leaving an edited bound macro writes the macros to the mouse.
  void OnMacroPagePress(LPARAM lParam);
  // The key as a "Recording_KeyUp" notification for the macro page's recorder.
  void PassKeyToRecorder(UINT message, WPARAM wParam, LPARAM lParam);
  // The mouse while a recording runs; true when the press or release is claimed.
  bool RecordingGuardClaims(UINT message, LPARAM lParam);
  // A right release over the empty macro tree opens its group menu.
  void OnMacroPageRightRelease(LPARAM lParam);
  void OnInputLanguageChange();
  void CentreOverWindow(CWindowWnd& other);

  // The key-function chooser's part of the main window (orv_main_wnd_key_chooser.cpp).
  void OpenKeyChooserAtStart();
  void OnRecordKey(WPARAM scanCode);
  void OnPressWithKeyChooser(LPARAM lParam);
  void OnMouseActivateWithKeyChooser();

  // Device arrival and removal (orv_main_wnd_device_change.cpp).
  void OnDeviceChange(WPARAM wParam);
  void HandleDeviceNotice(unsigned code, const HidDeviceNotice& notice);
  void OnDeviceChangeSettled();
  void AfterDeviceArrival();
  void AfterDeviceRemoval();

  // The Bluetooth link's calls on the window (orv_main_wnd_ble.cpp).
  BleEventSink& BleEvents() override { return *this; }
  void PostAfter(Millis delay, UINT message, WPARAM wParam, LPARAM lParam) override;
  bool DeviceConnected() const override { return Connected; }
  void TakeBleLink() override;
  void DropBleLink() override;
  void ShowBattery(const BatteryDisplay& battery) override;
  void ShowCharging(bool charging) override;
  void RefreshAdvancedPage() override;
  void SetDpiToastMax(int maximum) override;
  void ShowSensorOptionsByChip() override;
  void ShowQuittingBox(const std::string& text) override;

  ProgramFolder folder_;
  MessageBoxes& messageBoxes_;  // told of the boxes the window keeps itself
  fs::path programFile_;
  UpdateServices updateServices_;
  ResourceRoot& resourceRoot_;
  HidHotplugSource& deviceNotices_;
  std::function<void()> onReady_;
  bool readyAnnounced_ = false;
  int bleConnectRequests_ = 0;
  std::optional<int> shownBattery_;  // the level the battery controls show; none before a status read
  CControlUI menuSender_;            // the sender of a menu item's notification, outside the control tree
  struct WaitingDeviceNotice {
    unsigned code = 0;
    HidDeviceNotice notice;
  };
  bool deviceChangeSettling_ = false;  // a handled device change waits for WM_DeviceChangeSettled
  std::deque<WaitingDeviceNotice> waitingDeviceNotices_;
  MainWindowLoopChannel channel_;
  DeviceLink link_;
  MacroStore macroStore_;
  mousecfg::MacroPage macroPage_;
  std::unique_ptr<mousecfg::MousePage> mousePage_;
  RecordKeyFunctions keyFunctions_;
  DeviceHub hub_;
  BleConnection ble_;
};

}  // namespace mousecfg
