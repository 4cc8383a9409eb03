#include "app/ui_script_runner.h"

#include <iostream>

#include "platform/dui/window.h"
#include "platform/render/drawn_ui.h"

namespace mousecfg {
namespace {

constexpr UINT kRunStepMessage = WM_APP + 0x51;
// How long a click waits for its control to be shown and uncovered, and how often it looks.
constexpr Millis kClickWait{10000};
constexpr int kClickRetryMs = 50;

// The topmost shown window with controls, the one a shot pictures.
WindowImplBase* FrontWindow() {
  for (const WindowHandle handle : WindowRegistry::WindowsInZOrder())
    if (auto* window = dynamic_cast<WindowImplBase*>(WindowRegistry::Lookup(handle));
        window && window->IsWindowVisible())
      return window;
  return nullptr;
}

}  // namespace

// A window of the runner's own that never shows: the steps arrive at it as loop messages.
class UiScriptRunner::StepWindow final : public CWindowWnd {
 public:
  explicit StepWindow(UiScriptRunner& runner) : runner_(runner) {}
  std::string GetWindowClassName() const override { return "UiScriptWnd"; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunStepMessage) return CWindowWnd::HandleMessage(message, wParam, lParam);
    runner_.RunNext();
    return 0;
  }

 private:
  UiScriptRunner& runner_;
};

UiScriptRunner::UiScriptRunner(MessageLoop& loop, std::string fileName, std::vector<UiScriptStep> steps,
                               std::function<void()> closeMainWindow, UiScriptScreen screen,
                               UiScriptDevicePlug plugDevice, UiScriptDpiSender sendDpi)
    : loop_(loop),
      fileName_(std::move(fileName)),
      steps_(std::move(steps)),
      closeMainWindow_(std::move(closeMainWindow)),
      screen_(std::move(screen)),
      plugDevice_(std::move(plugDevice)),
      sendDpi_(std::move(sendDpi)),
      driver_(loop, UnansweredModals::kLeaveOpen),
      stepWindow_(std::make_unique<StepWindow>(*this)) {
  stepWindow_->Create(kNoWindow, "ui script", 0, 0);
  loop_.SetModalHook([this](CWindowWnd&) {
    if (!started_)
      Start();
    else if (stepPending_)
      Advance();
  });
}

UiScriptRunner::~UiScriptRunner() {
  loop_.SetModalHook(nullptr);
  if (stepWindow_->IsWindow()) stepWindow_->DestroyWindow();
}

void UiScriptRunner::Start() {
  if (started_) return;
  started_ = true;
  ScheduleNext(0);
}

void UiScriptRunner::ScheduleNext(int delayMs) {
  if (finished_) return;
  if (delayMs > 0)
    loop_.PostDelayed(Millis{delayMs}, stepWindow_->GetHWND(), kRunStepMessage, 0, 0);
  else
    loop_.Post(stepWindow_->GetHWND(), kRunStepMessage, 0, 0);
}

void UiScriptRunner::Advance() {
  stepPending_ = false;
  ScheduleNext(0);
}

void UiScriptRunner::RunNext() {
  if (finished_ || next_ >= steps_.size()) return;
  Run(steps_[next_++]);
}

void UiScriptRunner::Run(const UiScriptStep& step) {
  switch (step.command) {
    case UiScriptCommand::kWait:
      ScheduleNext(step.waitMs);
      return;
    case UiScriptCommand::kShot: {
      std::string reason;
      if (screen_.drawn && !Shoot(step.argument, reason)) {
        Fail(step, reason);
        return;
      }
      if (!screen_.drawn)  // without drawn windows there is nothing to take a picture of
        std::cerr << "mousecfg: shot " << step.argument << " skipped: headless" << std::endl;
      ScheduleNext(0);
      return;
    }
    case UiScriptCommand::kQuit:
      finished_ = true;
      closeMainWindow_();
      return;
    case UiScriptCommand::kPlug:
    case UiScriptCommand::kUnplug: {
      const bool in = step.command == UiScriptCommand::kPlug;
      if (!plugDevice_ || !plugDevice_(step.argument, in))
        std::cerr << "mousecfg: " << step.argument << " already " << (in ? "plugged in" : "out") << std::endl;
      ScheduleNext(0);
      return;
    }
    case UiScriptCommand::kDpi:
      if (!sendDpi_ || !sendDpi_(step.dpi))
        std::cerr << "mousecfg: dpi " << step.dpi << ": no mouse plugged in" << std::endl;
      ScheduleNext(0);
      return;
    default:
      break;
  }
  // The rest act on the windows; one may open a modal window, whose loop then runs the next steps.
  stepPending_ = true;
  std::string reason;
  if (step.command == UiScriptCommand::kClick) {
    if (!Click(step.argument, reason)) {
      stepPending_ = false;
      const Millis now = loop_.GetClock().Now();
      if (!clickGivesUpAt_) clickGivesUpAt_ = now + kClickWait;
      if (now < *clickGivesUpAt_) {
        --next_;  // the same step again a little later
        ScheduleNext(kClickRetryMs);
        return;
      }
      clickGivesUpAt_.reset();
      Fail(step, reason);
      return;
    }
    clickGivesUpAt_.reset();
  } else if (step.command == UiScriptCommand::kType) {
    driver_.Type(step.argument);
  } else {
    driver_.PressKey(step.key.virtualKey, step.key.scanCode, false, step.key.character);
  }
  if (stepPending_) Advance();
}

// Clicks the control in the topmost visible window that holds it.
bool UiScriptRunner::Click(const std::string& name, std::string& reason) {
  for (const WindowHandle handle : WindowRegistry::WindowsInZOrder()) {
    auto* window = dynamic_cast<WindowImplBase*>(WindowRegistry::Lookup(handle));
    if (!window || !window->IsWindowVisible() || !window->GetPaintManager().FindControl(name)) continue;
    POINT pt;
    if (driver_.ClickPoint(*window, name, pt) &&
        (screen_.drawn ? screen_.drawn->PushClick(*window, pt) : driver_.Click(*window, name)))
      return true;
    reason = "cannot click \"" + name + "\" (hidden, covered or disabled)";
    return false;
  }
  reason = "no control \"" + name + "\"";
  return false;
}

bool UiScriptRunner::Shoot(const std::string& name, std::string& reason) {
  if (!screen_.shotsFolder) {
    reason = "shot needs MOUSECFG_SCREENS, the folder for its picture";
    return false;
  }
  WindowImplBase* front = FrontWindow();
  if (!front) {
    reason = "shot " + name + ": no window is shown";
    return false;
  }
  const std::filesystem::path file = *screen_.shotsFolder / (name + ".png");
  std::string error;
  if (screen_.drawn->SaveWindowPicture(*front, file, &error)) return true;
  reason = "shot " + name + ": cannot write " + file.string() + ": " + error;
  return false;
}

void UiScriptRunner::Fail(const UiScriptStep& step, const std::string& reason) {
  std::cerr << "mousecfg: script " << fileName_ << " line " << step.line << ": " << reason << std::endl;
  failed_ = true;
  finished_ = true;
  closeMainWindow_();
}

}  // namespace mousecfg
