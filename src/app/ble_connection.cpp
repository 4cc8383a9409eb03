#include "app/ble_connection.h"

#include <mutex>

#include "device/ble/ble_key_report.h"
#include "device/ble/ble_status_report.h"
#include "device/dispatch/request_dispatch.h"
#include "platform/debug/debug_output.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += ',';
    joined += names[i];
  }
  return joined;
}

}  // namespace

BleConnection::BleConnection(BleConnectionParts parts) : parts_(parts) {}

int BleConnection::RegisterBleLibrary() {
  if (parts_.link.HasBleLibrary()) return 1;
  SayNoLibraryOnce();
  return 0;
}

void BleConnection::SayNoLibraryOnce() {
  if (noLibrarySaid_) return;
  noLibrarySaid_ = true;
  DebugOutput("Bluetooth: no library; the mouse is reached by cable or receiver only");
}

void BleConnection::ConnectBle() {
  if (bleRegistered == 0) {
    SayNoLibraryOnce();
    return;
  }
  DeviceLink& link = parts_.link;
  if (link.OnBluetooth() || parts_.catalogue.empty()) return;
  bleConnectRunning = 1;
  retryWaiting_ = 0;  // this attempt is the one the wait was for
  int called = 0;
  {
    std::lock_guard lock(link.RequestMutex);
    DeviceRequestBlock& request = link.DeviceRequest;
    request.Kind = ReqLink;
    request.LinkDeviceNames = JoinNames(parts_.catalogue.front().DevName);
    request.LinkEventSink = &parts_.window.BleEvents();
    request.LinkMessageNumber = WM_BleEvent;
    called = ExecuteWriteRequest(link);
  }
  if (called == 0) {
    // No event will ever end this attempt.
    DebugOutput("Bluetooth: the library did not take the connect call");
    bleConnectRunning = 0;
  }
}

void BleConnection::OnConnectRequest(WPARAM wParam, LPARAM lParam) {
  if (wParam == kBleRetryDue) {
    if (lParam == 0 || lParam != retryWaiting_) return;  // an attempt started since
    retryWaiting_ = 0;
    ConnectBle();
  } else if (!AttemptRunning()) {
    ConnectBle();
  }
}

void BleConnection::OnBleEvent(int code, const std::string& payload) {
  const int hi = code >= kBleKeyReport ? code / 256 : 0;
  const int lo = code >= kBleKeyReport ? code & 0x0F : 0;
  DeviceLink& link = parts_.link;
  switch (code) {
    case kBleLinkUp:
      link.BleLinkActive = 1;
      bleBatteryPending = 1;
      bleConnectRunning = 0;
      break;
    case kBleLinkDown:
      link.BleLinkActive = 0;
      bleConnectRunning = 0;
      parts_.window.DropBleLink();
      break;
    case kBleConnectFailed:
      OnConnectFailed();
      break;
    case kBleConnectAgain:
      if (!AttemptRunning()) ConnectBle();
      break;
    case kBleBattery:
      if (const auto battery = BatteryOfEvent(payload)) parts_.window.ShowBattery(*battery);
      break;
    case kBleLinkReset:
      OnLinkReset();
      break;
    default:
      if (hi == kBleKeyReport / 256) {
        HandleBleKeyReport(parts_.keyReports, parts_.catalogue, payload);
      } else if (hi == kBleReadAnswer / 256) {
        OnReadAnswer(payload, lo);
      }
      break;
  }
  DebugOutput("Bluetooth event " + std::to_string(code) + ": " + payload);
  if (link.OnBluetooth() && !parts_.window.DeviceConnected()) parts_.window.TakeBleLink();
}

void BleConnection::OnConnectFailed() {
  bleConnectRunning = 0;
  if (++bleRetryCount < kBleConnectFailureLimit) {
    retryWaiting_ = ++lastRetry_;
    parts_.window.PostAfter(kBleRetryWait, WM_BleConnectRequest, kBleRetryDue, retryWaiting_);
    return;
  }
  bleRetryCount = 0;
  parts_.window.ShowQuittingBox(parts_.window.BleConnectFailedText());
}

// The library asks to start over. While a write holds the device its request block stays as the
// write left it, so the library is told directly.
void BleConnection::OnLinkReset() {
  if (parts_.page.deviceBusy) {
    if (IBleLink* ble = parts_.link.BleLibrary()) ble->Disconnect();
  } else {
    parts_.page.deviceImage.DisconnectBle();
  }
  bleConnectRunning = 0;
  ConnectBle();
}

void BleConnection::OnReadAnswer(const std::string& payload, int kind) {
  const BleStatusUpdate update =
      HandleBleStatusReport(BleAnswerTargets::Of(parts_.page), payload, kind, bleBatteryPending != 0);
  BleLinkWindow& window = parts_.window;
  if (update.refreshAdvancedPage) window.RefreshAdvancedPage();
  if (update.dpiToastMax) window.SetDpiToastMax(*update.dpiToastMax);
  if (update.inCharge) window.ShowCharging(*update.inCharge);
  if (update.battery) {
    window.ShowBattery(*update.battery);
    bleBatteryPending = 0;
  }
  if (update.showSensorOptionsByChip) window.ShowSensorOptionsByChip();
}

void PostBleEvent(WindowHandle window, std::uint32_t messageNumber, int code, std::string payload) {
  PostMessage(window, messageNumber, 0, code, std::move(payload));
}

bool HandleBleMessage(BleConnection& connection, const CWindowWnd& window, UINT message, WPARAM wParam,
                      LPARAM lParam) {
  if (message == WM_BleEvent) {
    const std::string* payload = window.MessagePayload<std::string>();
    connection.OnBleEvent(static_cast<int>(lParam), payload ? *payload : std::string());
    return true;
  }
  if (message == WM_BleConnectRequest) {
    connection.OnConnectRequest(wParam, lParam);
    return true;
  }
  return false;
}

}  // namespace mousecfg
