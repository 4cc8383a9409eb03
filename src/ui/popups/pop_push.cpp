/*
 * Implements the DPI toast window. Open creates it hidden and without an owner; the kWindowInit
 * notification records the skin's size, moves the toast to the corner and plays the show effect.
 * ShowDpi fills the named controls and shows the toast. HidePush plays the hide effect and shrinks
 * it off screen. One timer id drives the automatic hide, and the flags shown_ and initialised_
 * decide whether a ShowDpi call must place and animate the window itself.
 */
#include "ui/popups/pop_push.h"

#include "platform/dui/progress.h"
#include "ui/program_controls.h"

namespace mousecfg {
namespace {

// Timer id that HandleCustomMessage compares with WM_TIMER's wParam to tell the hide timer from
// other timers.
constexpr std::uintptr_t kPushHideTimer = 1;
constexpr UINT kPushHideMs = 2000;
// Effect numbers and directions are passed unchanged to AnimLayout::StartAnimation.
constexpr int kShowEffect = 7;
constexpr int kHideEffect = 8;
constexpr int kShowing = 1;
constexpr int kHiding = 0;

}  // namespace

CPopPush* CPopPush::Open() {
  auto* toast = new CPopPush;
  // Created at 0 x 0; WS_EX_NOACTIVATE keeps the toast from taking focus when it appears.
  if (toast->Create(kNoWindow, "", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, 0, 0, 0, 0) == kNoWindow) {
    delete toast;  // never became a window, so it cannot delete itself
    return nullptr;
  }
  return toast;
}

CControlUI* CPopPush::CreateControl(std::string_view className) { return CreateProgramControl(className); }

void CPopPush::InitWindow() {
  // Null when the skin has no "animlayout" or it is another control type; StartEffect then does
  // nothing.
  animLayout_ = dynamic_cast<AnimLayout*>(m_PaintManager.FindControl("animlayout"));
}

void CPopPush::SetCaptions(std::string dpiCaption, std::string modeText) {
  dpiCaption_ = std::move(dpiCaption);
  modeText_ = std::move(modeText);
}

void CPopPush::SetText(std::string_view name, const std::string& text) {
  if (CControlUI* control = m_PaintManager.FindControl(name)) control->SetText(text);
}

void CPopPush::ShowDpi(const DpiToastInfo& info) {
  // Before kWindowInit there is no saved size, so Notify does the placing and animation itself; on
  // a toast already shown, a repeat call only refreshes the texts.
  if (!shown_ && initialised_) {
    MoveToCorner();
    StartEffect(kShowEffect, kShowing);
  }
  SetText("dpilevel", std::to_string(info.level));
  SetText("dpivalue", info.valueText);
  SetText("dev_name", info.deviceName);
  SetText("DPIText", dpiCaption_);
  SetText("curmode", modeText_);
  // A "slider_dpi" that is not a CProgressUI is left untouched.
  if (auto* bar = dynamic_cast<CProgressUI*>(m_PaintManager.FindControl("slider_dpi")))
    bar->SetValue(info.sliderValue);
  if (!shown_) {
    ShowWindow(true);
    shown_ = true;
  }
  // Each call restarts the 2000 ms countdown, so a run of DPI changes keeps the toast up until
  // 2000 ms after the last one.
  BringToTop();
  RestartHideTimer();
}

void CPopPush::SetDpiMax(int maximum) {
  if (auto* bar = dynamic_cast<CProgressUI*>(m_PaintManager.FindControl("slider_dpi")))
    bar->SetMaxValue(maximum);
}

// Shrunk to nothing and also off the screen: a drawn window cannot be 0 x 0, and a one-pixel
// window would stay above all others.
void CPopPush::HidePush() {
  // Stopping the timer first means a hidden toast cannot receive a later hide.
  KillTimer(kPushHideTimer);
  StartEffect(kHideEffect, kHiding);
  MoveWindow(0, 0, 0, 0);
  ShowWindow(false, false);
  // With shown_ false, the next ShowDpi places the toast at the corner again and plays the show
  // effect.
  shown_ = false;
}

void CPopPush::RestartHideTimer() {
  KillTimer(kPushHideTimer);
  SetTimer(kPushHideTimer, kPushHideMs);
}

void CPopPush::MoveToCorner() {
  const RECT area = Loop()->GetWorkArea();
  // Uses the size saved at window init, not the current size, because HidePush leaves the window 0
  // x 0; a 300 x 120 toast on a work area ending at 1920,1040 goes to 1620,920.
  const int width = savedRect_.Width();
  const int height = savedRect_.Height();
  MoveWindow(area.right - width, area.bottom - height, width, height);
}

void CPopPush::StartEffect(int effect, int direction) {
  // Without an AnimLayout the toast still moves and shows, only without effects.
  if (animLayout_) animLayout_->StartAnimation(effect, direction);
}

void CPopPush::Notify(TNotifyUI& msg) {
  // Every notification, clicks and hovers included, restarts the countdown.
  RestartHideTimer();
  if (msg.sType == notify::kWindowInit) {
    // Taken only here, while the window still has the size its skin gave it.
    savedRect_ = GetWindowRect();
    MoveToCorner();
    StartEffect(kShowEffect, kShowing);
    initialised_ = true;
    RestartHideTimer();
  } else if (msg.sType == notify::kClick && msg.pSender && msg.pSender->GetName() == "btn_close") {
    HidePush();
  }
}

// Hover, tooltip and control timers arrive as WM_TIMER too: only the hide timer hides.
LRESULT CPopPush::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
  handled = false;
  // handled stays false, so the base class still processes every message, these included.
  if (message == WM_TIMER && wParam == kPushHideTimer)
    HidePush();
  else if (message == WM_MOUSEHOVER)
    KillTimer(kPushHideTimer);
  else if (message == WM_MOUSELEAVE && shown_)  // a toast that went keeps no timer
    SetTimer(kPushHideTimer, kPushHideMs);
  return 0;
}

void CPopPush::OnFinalMessage(WindowHandle handle) {
  WindowImplBase::OnFinalMessage(handle);
  // Ends the toast's life along with its window; the owner must drop its pointer before this.
  delete this;
}

}  // namespace mousecfg
