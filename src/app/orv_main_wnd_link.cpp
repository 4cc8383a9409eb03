// The main window's picture of the link to the mouse: the active device, the status poll with
// the battery, the device-state box over the overlay, the connection icon, the report-rate
// options and the loading of a device's page.
#include <algorithm>

#include "app/battery_controls.h"
#include "app/orv_main_wnd.h"
#include "device/dispatch/request_reads.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/option.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

// The battery byte's top bit marks charging and its low seven bits carry the level, which the poll
// caps at 100. For example, 0xB2 reads as charging with level 0x32, which is 50.
constexpr int kChargingBit = 0x80;
constexpr int kBatteryLevelMask = 0x7F;
constexpr int kFullBattery = 100;
constexpr int kLowBattery = 25;  // and below: shown in the low colour
// Joined to the device's folder and resolved under the program folder for the page's config.
// DeviceLayoutRoot builds the layout path from resourceRoot_ instead.
constexpr const char* kDeviceFoldersUnderProgram = "res/MouseVanta/";
// Titles of the windows that ShowDisconnected looks up and destroys when the link is lost.
constexpr const char* kMacroStepWindowTitle = "MacroMotifyWnd";
constexpr const char* kSettingsWindowTitle = "setting";

// A rectangle counts as unset when its left and right are both zero. The RECT{} written by
// ShowDisconnected reads as unset here.
bool IsEmpty(const RECT& rect) { return rect.left == 0 && rect.right == 0; }

}  // namespace

// False both for a slot that has no record and for one whose record is closed.
bool COrvMainWnd::IsRecordOpen(int slot) {
  const DeviceRecord* record = RecordOf(slot);
  return record && record->IsOpen != 0;
}

// The cable wins when both the cable and the receiver are open. Connected is cleared first and set
// again only when one of them is open. With neither open, changed stays true, so a full check then
// always reports a changed link.
void COrvMainWnd::SelectActiveDeviceSlot(StatusPollAfter poll) {
  const std::vector<DeviceRecord>& records = hub_.Catalogue().Records;
  std::atomic<int>& linkUp = hub_.Reports().WirelessLinkUp;
  bool changed = true;
  Connected = false;
  if (IsRecordOpen(kCableSlot) || IsRecordOpen(kReceiverSlot)) {
    DeviceSlot = IsRecordOpen(kCableSlot) ? kCableSlot : kReceiverSlot;
    const int mode = DeviceSlot == kCableSlot ? kCableConnection : kDongleConnection;
    Connected = true;
    // A cable always counts as linked. On the receiver, the poll that follows decides the link
    // state.
    if (DeviceSlot == kCableSlot) linkUp = 1;
    const DeviceRecord& record = records[static_cast<size_t>(DeviceSlot)];
    link_.UseRecordHandles(record.HidRead, record.HidWrite);
    changed = ConnectionMode != mode;
    ConnectionMode = mode;
  } else {
    // With no device, the mode falls back to cable.
    ConnectionMode = kCableConnection;
    linkUp = 0;
    // Nothing may reach a device that is gone.
    link_.UseRecordHandles(kNoHidHandle, kNoHidHandle);
  }
  // Only a full check polls at once. SendMessage means the poll runs before this returns.
  if (poll == StatusPollAfter::kFullCheck)
    SendMessage(WM_DeviceStatusPoll, changed ? kStatusPollLinkChanged : kStatusPollLinkSame,
                kStatusPollFullCheck);
}

// Without an open device a read could only fail, after its retries' waits.
LinkStatusRead COrvMainWnd::ReadActiveLinkStatus() {
  // On Bluetooth the read goes ahead whatever the HID handles hold.
  if (!link_.OnBluetooth() && !IsOpenHidHandle(link_.HidWriteHandle)) return {};
  return ReadLinkStatus(link_);
}

// wParam non-zero forces a link-state refresh; lParam 1 is a full check (the sensor chip too,
// and a failed read on the receiver counts as a lost link).
void COrvMainWnd::OnDeviceStatusPoll(WPARAM wParam, LPARAM lParam) {
  mousecfg::MousePage& page = *mousePage_;
  bool idle = false;
  // The page's busy flag is claimed here. If it is already held, this poll is dropped.
  if (!page.deviceBusy.compare_exchange_strong(idle, true)) return;  // the next tick asks again
  const bool fullCheck = lParam == kStatusPollFullCheck;
  std::atomic<int>& linkUp = hub_.Reports().WirelessLinkUp;
  const LinkStatusRead status = ReadActiveLinkStatus();
  if (status.result != 0) {
    const bool cable = ConnectionMode == kCableConnection;
    // A cable is always linked. A receiver takes the link state the device reports.
    linkUp = cable ? 1 : status.fields.linkState;
    // Charging is shown only while linked. A cable always shows as charging, and a receiver uses
    // the charging bit.
    const bool charging = cable || (status.fields.battery & kChargingBit) != 0;
    ShowBattery(std::min(status.fields.battery & kBatteryLevelMask, kFullBattery), linkUp != 0 && charging);
    // The sensor chip is taken only on a full check with the link up.
    if (linkUp != 0 && fullCheck) {
      page.config.TakeChipIndex(status.fields.sensorChip);
      page.ShowSensorOptionsByChip();
    }
  } else if (ConnectionMode == kDongleConnection && fullCheck) {
    linkUp = 0;
  }
  bool handedOver = false;
  // Refreshes when the link flipped since the last poll, when the caller forced it, or when the
  // page waits to adopt the device's profile.
  if (linkUp != lastLinkState || wParam == kStatusPollLinkChanged || page.adoptDeviceProfile)
    handedOver = RefreshLinkStateUi(LinkSync::kStart, BusyHold::kHandedOver);
  lastLinkState = linkUp;
  page.RefreshAdvancedPage();
  SyncDpiToastMax();
  // When handedOver is true, the busy flag is left set for the apply worker that took it over.
  if (!handedOver) page.deviceBusy = false;
}

// Levels of 25 and below are drawn in the low colour.
void COrvMainWnd::ShowBattery(int level, bool charging) {
  ShowBatteryControls(m_PaintManager, BatteryDisplay{level}, kLowBattery);
  ShowChargingControl(m_PaintManager, charging);
  shownBattery_ = level;
}

// Off Bluetooth, the state is first reconciled with the link. A linked receiver connects and takes
// the receiver slot if it is open. A linked cable only takes the cable slot. An unlinked receiver
// disconnects, and an unlinked cable leaves Connected as it is. Returns true only when
// ShowConnected handed the busy flag over.
bool COrvMainWnd::RefreshLinkStateUi(LinkSync sync, BusyHold hold) {
  const bool bluetooth = link_.OnBluetooth();
  const int linkUp = hub_.Reports().WirelessLinkUp;
  if (!bluetooth) {
    if (linkUp != 0 && ConnectionMode == kDongleConnection) {
      Connected = true;
      if (IsRecordOpen(kReceiverSlot)) DeviceSlot = kReceiverSlot;
    } else if (linkUp != 0) {
      if (IsRecordOpen(kCableSlot)) DeviceSlot = kCableSlot;
    } else if (ConnectionMode == kDongleConnection) {
      Connected = false;
    }
  }
  // Captured before ShowDisconnected, because the device-state box is centred on this rectangle,
  // which is cleared afterwards.
  if (IsEmpty(savedWindowRect)) savedWindowRect = GetWindowRect();
  bool handedOver = false;
  if (!Connected)
    ShowDisconnected(bluetooth);
  else
    handedOver = ShowConnected(bluetooth, sync, hold);
  SetConnectionIcon();
  // The charging mark shows on the cable only while it is linked.
  if (ConnectionMode == kCableConnection && !bluetooth) SetVisible("in_charge", linkUp != 0);
  if (ConnectionMode == kDongleConnection && linkUp == 1 && !bluetooth) RefreshReportRateOption(true);
  return handedOver;
}

void COrvMainWnd::ShowDisconnected(bool bluetooth) {
  mousecfg::MousePage& page = *mousePage_;
  // The chip index is reset so that the next connection does not keep the old chip.
  page.config.lastChipIndex = -1;
  page.EndKeyCapture();
  // The status poll stops only off Bluetooth.
  if (!bluetooth) {
    KillTimer(kStatusPollTimerId);
    page.statusPollArmed = false;
  }
  if (macroPage_.IsRecording()) macroPage_.StopRecording();
  for (const char* name : {"btn_Mac", "btn_Null", "ver_mousepage"})
    if (CControlUI* control = FindControl(name)) control->SetEnabled(false);
  // A single-page version reloads its layout for the current device folder.
  if (page.onlyOnePageVersion != 0) page.LoadLayout(DeviceLayoutRoot(currentDeviceFolder));
  // Hidden in the tray: no window is destroyed and no box opens.
  if (!HiddenToTray) {
    for (const char* title : {kMacroStepWindowTitle, kSettingsWindowTitle}) {
      const WindowHandle window = WindowRegistry::FindWindow(std::nullopt, title);
      CWindowWnd* found = WindowRegistry::Lookup(window);
      if (!found) continue;
      found->DestroyWindow();
      // The window takes the control texts back once the settings window is gone.
      if (std::string_view(title) == kSettingsWindowTitle) ReText();
    }
    if (page.onlyOnePageVersion != 0) {
      SetVisible("btn_Mac", true);
      SetVisible("btn_Null", false);
      SelectOption("btn_Null");
    }
    OpenDeviceStateBox();
  }
  // Cleared so that the next refresh captures the window's rectangle as it is then.
  savedWindowRect = RECT{};
}

// The box over the overlay: the receiver without its mouse, or no device at all.
void COrvMainWnd::OpenDeviceStateBox() {
  // Any kept box is closed and released first. The overlay goes up before the box, and it stays up
  // if the box cannot be built.
  if (CMsgWnd* previous = keptMessageBox.get()) previous->Close();
  keptMessageBox.reset();
  SendMessage(WM_ShowOverlay, 1);
  // A receiver with no link to its mouse gets the four-line wireless message. Every other case
  // gets the no-device text.
  const bool receiverAlone = ConnectionMode == kDongleConnection && hub_.Reports().WirelessLinkUp == 0;
  const DeviceMessageKind kind =
      receiverAlone ? DeviceMessageKind::kWirelessUnconnected : DeviceMessageKind::kNoDevice;
  CMsgWnd* box =
      CMsgWnd::Open(GetHWND(), {MessageBoxSkin::Msg3, kind}, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW);
  if (!box) {
    DebugOutput("device-state box not shown: its skin cannot be built");
    return;
  }
  const std::string text = DeviceStateMessage(kind);
  box->SetTitle(mousePage_->texts.tip);
  box->SetMessageText(text);
  box->ShowWindow(true);
  messageBoxes_.KeptBoxShown(mousePage_->texts.tip, text);
  // Kept only once it is shown. The box is then centred on savedWindowRect, which
  // RefreshLinkStateUi fills before calling here.
  keptMessageBox = WindowRef<CMsgWnd>(box);
  const RECT size = box->GetWindowRect();
  box->MoveWindow(savedWindowRect.left + (savedWindowRect.Width() - size.Width()) / 2,
                  savedWindowRect.top + (savedWindowRect.Height() - size.Height()) / 2, size.Width(),
                  size.Height());
}

bool COrvMainWnd::ShowConnected(bool bluetooth, LinkSync sync, BusyHold hold) {
  mousecfg::MousePage& page = *mousePage_;
  // Any kept box is closed and the overlay is lowered, whether or not the box was still visible.
  if (CMsgWnd* box = keptMessageBox.get()) {
    if (box->IsWindowVisible()) box->Close();
    // The overlay belongs to the box: the page is usable again.
    SendMessage(WM_ShowOverlay, 0);
  }
  keptMessageBox.reset();
  // statusPollArmed keeps repeated connections from setting the timer again. Bluetooth never arms
  // it.
  if (!bluetooth && !page.statusPollArmed) {
    SetTimer(kStatusPollTimerId, static_cast<UINT>(kStatusPollPeriod.count()));
    page.statusPollArmed = true;
  }
  // The macro button is hidden on Bluetooth.
  SetVisible("btn_Mac", !bluetooth);
  for (const char* name : {"btn_Mac", "btn_Null", "ver_mousepage"})
    if (CControlUI* control = FindControl(name)) control->SetEnabled(true);
  ReselectShownPage();
  if (page.onlyOnePageVersion != 0 || page.ControlVisible("ver_mousekeysel").value_or(false))
    page.keyPage.Highlight(m_PaintManager, page.currentKey);
  const DpiProfile& dpi = page.config.record.dpiProfiles[static_cast<size_t>(ShownProfile())];
  page.SelectOptionUnnoticed("MouseDPIOption", dpi.cruseldpi);
  // The window is centred on the first connection only.
  if (!centredOnce) {
    CenterWindow();
    centredOnce = true;
  }
  // With LinkSync::kNone no apply starts. True is returned only when the worker started and the
  // flag was handed over.
  if (sync == LinkSync::kNone) return false;
  return page.StartApplyWorker(ApplyScope::kFullProfile, hold) && hold == BusyHold::kHandedOver;
}

// The page shown is selected again so that it is drawn anew.
void COrvMainWnd::ReselectShownPage() {
  // The last selected option wins, with the first one as the fallback. Deselecting and then
  // selecting it again forces a redraw.
  const std::vector<CControlUI*> pages = m_PaintManager.GetOptionGroup("navigation_bar");
  COptionUI* shown = nullptr;
  for (CControlUI* control : pages)
    if (auto* option = dynamic_cast<COptionUI*>(control); option && option->IsSelected()) shown = option;
  if (!shown && !pages.empty()) shown = dynamic_cast<COptionUI*>(pages.front());
  if (!shown) return;
  shown->Selected(false);
  shown->Selected(true);
}

// Bluetooth is checked first, then cable, then the receiver by a link state of 0 or 1. Any other
// link value gives an empty path, and SetConnectionIcon then leaves the icon as it is.
std::string COrvMainWnd::ConnectionIcon() {
  if (link_.OnBluetooth()) return resourceRoot_.Join("/Home/bluetooth.png");
  if (ConnectionMode == kCableConnection) return resourceRoot_.Join("/Home/UsbConnect.png");
  const int linkUp = hub_.Reports().WirelessLinkUp;
  if (linkUp == 0) return resourceRoot_.Join("/Home/2.4GNoConnect.png");
  if (linkUp == 1) return resourceRoot_.Join("/Home/2.4GConnect.png");
  return {};
}

void COrvMainWnd::SetConnectionIcon() {
  CControlUI* icon = FindControl("connect_state");
  const std::string image = ConnectionIcon();
  if (icon && !image.empty()) icon->SetBkImage(image);
}

// The overlay is lowered before the box closes. The profile load claims the busy flag itself, and
// the report-rate options are hidden on Bluetooth.
void COrvMainWnd::OnBleLinkUp() {
  if (CMsgWnd* box = keptMessageBox.get()) {
    SendMessage(WM_ShowOverlay, 0);
    box->Close();
  }
  keptMessageBox.reset();
  if (CControlUI* icon = FindControl("connect_state"))
    icon->SetBkImage(resourceRoot_.Join("/Home/bluetooth.png"));
  mousePage_->LoadProfile(BusyHold::kClaim);
  SyncDpiToastMax();
  RefreshReportRateOption(false);
  RefreshLinkStateUi(LinkSync::kStart);
}

// When shown, the option follows the shown profile's rate. When hidden, the first option is
// selected without notifying, and the group and its four buttons are hidden.
void COrvMainWnd::RefreshReportRateOption(bool show) {
  if (show) {
    mousePage_->SelectReportRateOption(
        mousePage_->config.record.dpiProfiles[static_cast<size_t>(ShownProfile())].rateusbvalue);
  } else if (auto* first = dynamic_cast<COptionUI*>(FindControl("btn_MouseAdv_UsbRate1"))) {
    first->Selected(true, false);
  }
  SetVisible("MouseAdv_UsbRate", show);
  for (int n = 1; n <= 4; ++n) SetVisible("btn_MouseAdv_UsbRate" + std::to_string(n), show);
}

// Only mouse records load a page.
void COrvMainWnd::SelectDevice(int slot, std::string_view reason) {
  const DeviceRecord* record = RecordOf(slot);
  if (!record || record->DevType != kDevTypeMouse) return;
  MousePageActive = true;
  LoadDevicePage(reason, record->DevFolder, record->UITextName);
}

std::string COrvMainWnd::DeviceLayoutRoot(const std::string& folder) const {
  return resourceRoot_.Join("/MouseVanta/" + folder);
}

void COrvMainWnd::LoadDevicePage(std::string_view reason, const std::string& folder,
                                 const std::string& name) {
  mousecfg::MousePage& page = *mousePage_;
  // Only a device click reloads, and only if a reload is pending, no device folder is set yet, or
  // the folder differs. Device or option clicks that don't reload just refresh the bound keys and
  // key texts.
  const bool reload =
      reason == kClickDevice &&
      (pageReloadPending || currentDeviceFolder == kNoDeviceFolder || folder != currentDeviceFolder);
  if (!reload) {
    if (reason == kClickDevice || reason == kClickOption) {
      page.RefreshMacroBoundKeys();
      page.ShowKeyButtonTexts();
    }
    return;
  }
  currentDeviceFolder = folder;
  page.config.deviceFolder = folder_.Resolve(kDeviceFoldersUnderProgram + folder);
  page.deviceName = name;
  page.LoadLayout(DeviceLayoutRoot(folder));
  hub_.Maps().LoadKeyAndLedMaps(page.config.deviceFolder);
  SetVisible("ver_mousepage", true);
  if (link_.OnBluetooth()) page.skipBleStatusRead = true;
  // A pending reload redraws the profile, and any other reload reloads it. pageReloadPending must
  // be read here, before it is cleared.
  m_PaintManager.SendNotify(nullptr, kDeviceConfigNotification, 1,
                            pageReloadPending ? kRedrawProfile : kReloadProfile);
  pageReloadPending = false;
}

// Each tick of the status timer runs a light check that reports the link as unchanged.
void COrvMainWnd::OnStatusPollTimer(WPARAM timerId) {
  if (timerId == kStatusPollTimerId)
    SendMessage(WM_DeviceStatusPoll, kStatusPollLinkSame, kStatusPollLightCheck);
}

}  // namespace mousecfg
