// Device arrival and removal: the catalogue opens or closes the record at once; one second later
// (a delayed message, so the window stays responsive) the active device is chosen again. Notices
// that come meanwhile wait in order and are handled after that.
#include "app/orv_main_wnd.h"
#include "device/events/device_messages.h"
#include "platform/debug/debug_output.h"
#include "ui/main_window_messages.h"

namespace mousecfg {

void COrvMainWnd::OnDeviceChange(WPARAM wParam) {
  const ChannelPayload* payload = MessagePayload<ChannelPayload>();
  const auto* notice = payload ? dynamic_cast<const DeviceNoticePayload*>(payload->get()) : nullptr;
  if (!notice) return;
  if (deviceChangeSettling_) {
    waitingDeviceNotices_.push_back({static_cast<unsigned>(wParam), notice->notice});
    return;
  }
  HandleDeviceNotice(static_cast<unsigned>(wParam), notice->notice);
}

void COrvMainWnd::HandleDeviceNotice(unsigned code, const HidDeviceNotice& notice) {
  if (hub_.OnDeviceChange(code, notice) == 0) {
    hub_.StartDeviceInputThreads();
    return;
  }
  MessageLoop* loop = Loop();
  if (!loop || !loop->PostDelayed(kDeviceChangeSettleTime, GetHWND(), WM_DeviceChangeSettled, 0, 0)) {
    DebugOutput("device change not followed up: the message loop is stopping");
    return;
  }
  deviceChangeSettling_ = true;
}

void COrvMainWnd::OnDeviceChangeSettled() {
  deviceChangeSettling_ = false;
  if (hub_.Catalogue().LastChangeRemoved == 0)
    AfterDeviceArrival();
  else
    AfterDeviceRemoval();
  while (!deviceChangeSettling_ && !waitingDeviceNotices_.empty()) {
    const WaitingDeviceNotice next = waitingDeviceNotices_.front();
    waitingDeviceNotices_.pop_front();
    HandleDeviceNotice(next.code, next.notice);
  }
}

// A cable that arrives takes over from the Bluetooth link; anything else leaves a Bluetooth link
// as it is.
void COrvMainWnd::AfterDeviceArrival() {
  if (IsRecordOpen(kCableSlot))
    link_.BleLinkActive = 0;
  else if (link_.OnBluetooth())
    return;
  RefreshReportRateOption(true);
  SelectActiveDeviceSlot(StatusPollAfter::kFullCheck);
  hub_.StartDeviceInputThreads();
}

void COrvMainWnd::AfterDeviceRemoval() {
  if (macroPage_.IsRecording()) macroPage_.StopRecording();
  if (!IsRecordOpen(kCableSlot) && link_.OnBluetooth()) return;
  SelectActiveDeviceSlot(StatusPollAfter::kFullCheck);
  if (!Connected && !ble_.AttemptRunning()) RequestBleConnect();
  hub_.StartDeviceInputThreads();
}

void COrvMainWnd::RequestBleConnect() {
  ++bleConnectRequests_;
  DebugOutput("Bluetooth connection asked for after a device change");
  ble_.ConnectBle();
}

}  // namespace mousecfg
