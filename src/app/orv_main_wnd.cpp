// The main window: construction, the two start-up steps, exit and hiding.
#include "app/orv_main_wnd.h"

#include "app/font_list.h"
#include "app/startup_description.h"
#include "config/settings/set_ini.h"
#include "platform/dui/layouts.h"
#include "platform/dui/option.h"
#include "platform/ini/ini.h"
#include "platform/sys/autostart.h"
#include "ui/main_window_messages.h"
#include "ui/program_controls.h"
#include "ui/setting/setting_wnd.h"

namespace mousecfg {
namespace {

// With a factory set, the page comes from it; an empty factory, which is MainWindowSetup's
// default, builds the plain MousePage from the same parts.
std::unique_ptr<MousePage> MakePage(const MousePageFactory& factory, const MousePageParts& parts) {
  if (factory) return factory(parts);
  return std::make_unique<MousePage>(parts.link, parts.macroStore, parts.channel, parts.folder,
                                     parts.messageBoxes, parts.fileDialogs);
}

}  // namespace

// Members are built in declaration order. homeLayout comes before folder_, so it takes
// setup.folder before that is moved. keyFunctions_ reads the record of mousePage_, hub_ takes
// channel_ and keyFunctions_, and ble_ takes hub_'s reports and catalogue. Reordering the fields
// would hand these members unbuilt objects.
COrvMainWnd::COrvMainWnd(MainWindowSetup setup)
    : InstanceName(std::move(setup.instanceName)),
      commandLine(std::move(setup.commandLine)),
      homeLayout(setup.folder, setup.messageBoxes),
      folder_(std::move(setup.folder)),
      messageBoxes_(setup.messageBoxes),
      programFile_(std::move(setup.programFile)),
      updateServices_(std::move(setup.updateServices)),
      resourceRoot_(setup.resourceRoot),
      deviceNotices_(setup.deviceNotices),
      onReady_(std::move(setup.onReady)),
      channel_(setup.loop),
      link_(setup.hid, setup.ble, setup.protocolClock),
      macroStore_(folder_, setup.fileDialogs, setup.messageBoxes,
                  setup.random ? *setup.random : SystemRandom(), setup.loop.GetClock()),
      macroPage_(macroStore_, folder_, setup.messageBoxes),
      mousePage_(MakePage(setup.pageFactory, MousePageParts{link_, macroStore_, channel_, folder_,
                                                            setup.messageBoxes, setup.fileDialogs})),
      keyFunctions_(mousePage_->config.record),
      hub_(folder_, std::move(setup.archivePassword), setup.hid, channel_, keyFunctions_, setup.clock,
           link_.BleLinkActive),
      ble_({*this, link_, *mousePage_, hub_.Reports(), hub_.Catalogue().Records}) {}

// The channel is stopped first so that device threads waiting in Send or Invoke return before the
// apply worker is joined and the hub stops its threads. Otherwise joining would wait on this UI
// thread. The window is destroyed only if it still exists.
COrvMainWnd::~COrvMainWnd() {
  channel_.Stop();
  mousePage_->JoinApplyWorker();
  hub_.Shutdown();
  CloseDpiToast();
  if (IsWindow()) DestroyWindow();
}

CControlUI* COrvMainWnd::CreateControl(std::string_view className) { return CreateProgramControl(className); }

// Called once the skin is built.
void COrvMainWnd::InitWindow() {
  OpenDpiToast();
  // Posts and sends from other threads reach this handle, which exists only once the skin is
  // built.
  channel_.SetWindow(GetHWND());
  SetStyle(GetStyle() | WS_MINIMIZEBOX);
  SetIcon(kMainWindowIcon);
  // The settings path must be known before the language id is read from it. The fonts are loaded
  // before SwitchLanguage applies the language's font face.
  setIniPath = set_ini::SetIniPath(folder_);
  LanguageId = IniReadInt(setIniPath, set_ini::kSet, set_ini::kLanguage);
  LoadPrivateFonts(folder_.Resolve(kFontListFile));
  SwitchLanguage(LanguageId);
  if (CControlUI* redPoint = FindControl("mainwnd_red_point")) redPoint->SetVisible(false);
  redPointFlag = false;
  // When start-at-logon is off in the settings, any autostart entry under the program's name is
  // removed.
  if (IniReadInt(setIniPath, set_ini::kSet, set_ini::kAutomaticallyOpenEn) == 0)
    RemoveAutostartEntry(IniReadString(setIniPath, set_ini::kSet, set_ini::kSoftName));
}

void COrvMainWnd::Notify(TNotifyUI& msg) {
  // Every notification is first offered to the pages. A click that OnMainControlClick refuses
  // returns before the base class sees it.
  MousePageActive = true;
  RouteNotify(msg);
  if (msg.sType == notify::kWindowInit) {
    OnWindowInit();
  } else if (msg.sType == kDeviceConfigNotification) {
    OnDeviceConfig(msg);
  } else if (msg.sType == notify::kTabSelect && msg.pSender && msg.pSender->GetName() == "tab_main") {
    ReText();
  } else if (msg.sType == notify::kClick && msg.pSender && !OnMainControlClick(*msg.pSender)) {
    return;
  }
  WindowImplBase::Notify(msg);
}

// The start-up sequence with the first layout. The Bluetooth library (step 9) comes with its own
// part of the program. The mouse page is the page shown from here on, so leaving it for the macro
// page saves it.
void COrvMainWnd::OnWindowInit() {
  // The layout and both pages get the resource root before they are loaded and initialised.
  homeLayout.SetResourceRoot(resourceRoot_.Text());
  mousePage_->skinRoot = resourceRoot_.Text();
  macroPage_.skinFolder = resourceRoot_.Text();
  homeLayout.LoadAndApply(m_PaintManager);
  macroPage_.Init(&m_PaintManager, this);
  // The mouse page is given pointers into the window and the hub before its Init reads them.
  mousePage_->connectionModeRef = &ConnectionMode;
  mousePage_->wirelessLinkUpRef = &hub_.Reports().WirelessLinkUp;
  mousePage_->Init(this, &m_PaintManager);
  hub_.StartDeviceEventDispatch();
  // This is true only when started with "-silent", and only for the steps up to posting the
  // auto-hide check.
  HiddenToTray = commandLine == kSilentArgument;
  hub_.RegisterHidNotification(deviceNotices_);
  mousePage_->adoptDeviceProfile = true;
  SelectActiveDeviceSlot(StatusPollAfter::kNone);
  SelectDevice(kCableSlot, kClickDevice);
  ble_.bleRegistered = ble_.RegisterBleLibrary();
  // A Bluetooth connection starts only when no wireless link is reported and no attempt is already
  // running.
  if (hub_.Reports().WirelessLinkUp == 0 && !ble_.AttemptRunning()) ble_.ConnectBle();
  // Unless on Bluetooth, a full status poll runs synchronously before the tab and options are set.
  if (!link_.OnBluetooth()) SendMessage(WM_DeviceStatusPoll, kStatusPollLinkSame, kStatusPollFullCheck);
  if (auto* tabs = dynamic_cast<CTabLayoutUI*>(FindControl("tab_main"))) tabs->SelectItem(0);
  SelectOption("btn_Null");
  // The placeholder "btn_Null" is both selected and remembered as the last page button.
  lastPageButton = "btn_Null";
  PostMessage(WM_AutoHideCheck);
  HiddenToTray = false;
  OpenKeyChooserAtStart();
  hub_.StartDeviceInputThreads();
  ApplyStartAtLogon();
  programFolder = folder_.Root();
  startupDescriptionPath = StartupDescriptionPath(folder_);
  PreResPath1 = IniReadString(startupDescriptionPath, kConfigSection, kPreResPath1Key);
  PreResPath2 = IniReadString(startupDescriptionPath, kConfigSection, kPreResPath2Key);
  // The skin toggle shows as selected when the current skin folder equals the second preset path.
  if (resourceRoot_.SkinFolder() == PreResPath2) SelectOption("ChangeSkin");
  CloseOption = IniReadInt(setIniPath, set_ini::kCloseConfig, set_ini::kCloseOption);
  Remind = IniReadInt(setIniPath, set_ini::kCloseConfig, set_ini::kRemind);
}

void COrvMainWnd::OnDeviceConfig(const TNotifyUI& msg) {
  // Only wParam 1 is acted on; an lParam other than the three constants does nothing.
  if (msg.wParam != 1) return;
  if (msg.lParam == kReloadProfile) {
    // Reloading the profile may change the gear count, so the toast's level bar is synced
    // afterwards.
    mousePage_->LoadProfile(BusyHold::kClaim);
    SyncDpiToastMax();
  } else if (msg.lParam == kSavePage) {
    mousePage_->SaveAll();
  } else if (msg.lParam == kRedrawProfile) {
    // A redraw syncs the DPI toast's maximum just as a reload does.
    mousePage_->RefreshProfileView();
    SyncDpiToastMax();
  }
}

// Brings the start-at-logon entry in line with res/Set.ini.
void COrvMainWnd::ApplyStartAtLogon() {
  const std::string name = IniReadString(setIniPath, set_ini::kSet, set_ini::kSoftName);
  const bool atLogon = IniReadInt(setIniPath, set_ini::kSet, set_ini::kAutomaticallyOpenEn) != 0;
  const bool hidden = IniReadInt(setIniPath, set_ini::kSet, set_ini::kAutomaticallyHideEn) != 0;
  // The values are re-read from the settings file at each call, so the entry follows the file's
  // current state.
  SetAutoRun(atLogon, name, programFile_, hidden);
}

// Selects an option with its selection notification.
void COrvMainWnd::SelectOption(std::string_view name) {
  if (auto* option = dynamic_cast<COptionUI*>(FindControl(name))) option->Selected(true);
}

void COrvMainWnd::SaveConfigAndDpiLists() {
  // When no device folder is loaded yet (empty), nothing is saved.
  if (!mousePage_->config.deviceFolder.empty()) mousePage_->config.SaveConfigAndDpiTables();
}

void COrvMainWnd::ExitApplication() {
  SaveConfigAndDpiLists();
  trayIcon.DeleteTrayIcon();
  RemovePrivateFonts();
  // Without a loop, no quit is posted.
  if (MessageLoop* loop = Loop()) loop->PostQuit(0);
}

void COrvMainWnd::HideToTray() {
  SaveConfigAndDpiLists();
  HiddenToTray = true;
  ShowWindow(false);
}

void COrvMainWnd::ShowOnRequest() {
  HiddenToTray = false;
  SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  ShowWindow(true);
  BringToTop();
}

void COrvMainWnd::Shutdown() {
  // Same order as the destructor: release waiting callers, join the writer, save, then stop the
  // hub. The destructor repeats these steps.
  channel_.Stop();
  mousePage_->JoinApplyWorker();
  SaveConfigAndDpiLists();
  hub_.Shutdown();
  // However the loop ended (a signal, a script's quit), the fonts go with the program.
  RemovePrivateFonts();
}

bool COrvMainWnd::StartApplyRun(ApplyScope scope) { return mousePage_->StartApplyWorker(scope); }

int COrvMainWnd::ShownProfile() const { return ProfileIndexOrFirst(mousePage_->currentProfile); }

int COrvMainWnd::ProfileIndex() const { return ProfileIndexOrFirst(mousePage_->config.record.curporfile); }

// For example, level 2 returns the gear of the current profile's third level; level -1, or a level
// at or past the list size, returns 0.
int COrvMainWnd::CurrentProfileDpi(int level) const {
  const auto& levels = mousePage_->config.record.dpiProfiles[ProfileIndex()].levels;
  if (level < 0 || level >= static_cast<int>(levels.size())) return 0;
  return levels[level].gear;
}

const DeviceRecord* COrvMainWnd::RecordOf(LPARAM deviceIndex) {
  const auto& records = hub_.Catalogue().Records;
  // A negative index or one past the catalogue's end gives null rather than reading out of range.
  if (deviceIndex < 0 || deviceIndex >= static_cast<LPARAM>(records.size())) return nullptr;
  return &records[static_cast<size_t>(deviceIndex)];
}

bool COrvMainWnd::IsUsable(const DeviceRecord& record) const {
  // On Bluetooth, a record counts as usable even when it is not open.
  return record.IsOpen != 0 || link_.OnBluetooth();
}

void COrvMainWnd::KeepMessageBox(CMsgWnd* box) {
  CMsgWnd* previous = keptMessageBox.get();
  // Passing the same box again keeps it open; only a different previous box is closed before the
  // new one is kept.
  if (previous && previous != box) previous->Close();
  keptMessageBox = WindowRef<CMsgWnd>(box);
}

}  // namespace mousecfg
