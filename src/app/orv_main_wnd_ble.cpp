// The main window's side of the Bluetooth link: the library's events become WM_BleEvent, and the
// link's calls on the window (battery, page refreshes, the box at the retry limit, link up and
// down).
#include "app/battery_controls.h"
#include "app/orv_main_wnd.h"

namespace mousecfg {

// Any thread: the library reports from the thread whose call caused the event.
void COrvMainWnd::OnBleEvent(std::uint32_t messageNumber, int eventCode, std::string payload) {
  PostBleEvent(GetHWND(), messageNumber, eventCode, std::move(payload));
}

void COrvMainWnd::PostAfter(Millis delay, UINT message, WPARAM wParam, LPARAM lParam) {
  if (MessageLoop* loop = Loop()) loop->PostDelayed(delay, GetHWND(), message, wParam, lParam);
}

void COrvMainWnd::TakeBleLink() {
  Connected = true;
  OnBleLinkUp();
}

void COrvMainWnd::DropBleLink() {
  Connected = false;
  SelectActiveDeviceSlot(StatusPollAfter::kNone);
  RefreshLinkStateUi(LinkSync::kStart);
}

void COrvMainWnd::ShowBattery(const BatteryDisplay& battery) {
  ShowBatteryControls(m_PaintManager, battery);
  shownBattery_ = battery.level;
}
void COrvMainWnd::ShowCharging(bool charging) { ShowChargingControl(m_PaintManager, charging); }
void COrvMainWnd::RefreshAdvancedPage() { mousePage_->RefreshAdvancedPage(); }
void COrvMainWnd::ShowSensorOptionsByChip() { mousePage_->ShowSensorOptionsByChip(); }

// A box that ends the program when confirmed, kept in place of any other and centred over the
// window's saved rectangle (its present one when none is saved).
void COrvMainWnd::ShowQuittingBox(const std::string& text) {
  if (CMsgWnd* kept = keptMessageBox.get()) kept->Close();
  CMsgWnd* box = CMsgWnd::Open(GetHWND(), {.skin = MessageBoxSkin::Msg2, .quitOnConfirm = true},
                               WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW);
  if (!box) return;
  box->SetTitle(mousePage_->texts.tip);
  box->SetMessageText(text);
  KeepMessageBox(box);
  const RECT around =
      savedWindowRect.left == 0 && savedWindowRect.right == 0 ? GetWindowRect() : savedWindowRect;
  const RECT size = box->GetWindowRect();
  box->MoveWindow(around.left + (around.Width() - size.Width()) / 2,
                  around.top + (around.Height() - size.Height()) / 2, size.Width(), size.Height());
  box->ShowWindow(true);
  messageBoxes_.KeptBoxShown(mousePage_->texts.tip, text);
}

}  // namespace mousecfg
