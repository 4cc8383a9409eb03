#pragma once
// Plays a UI script against the program's windows, one step at a time as messages of the UI
// thread's loop, so the windows go on working between steps and "wait" runs on the loop's clock.
// It starts once the program is ready, or as soon as a modal window opens before that; a step
// that opens a modal window goes on inside that window's modal loop. A control to click that is
// missing, hidden or covered (by a write's overlay, say) is awaited for up to 10 s; then, as for a
// shot that cannot be written, the script ends: its line is said and the main window is closed.
//
// With drawn windows a click goes through the window's screen queue as a real one would and
// "shot" writes a picture of the front window into the folder of MOUSECFG_SCREENS; headless, a
// click goes straight to the window's handler and a shot is skipped.
//
// The program entry makes it before the main window and keeps it until the loop has ended. UI
// thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui_script.h"
#include "platform/dui/ui_driver.h"

namespace mousecfg {

class DrawnUi;

// The screen a script plays on; the default is headless.
struct UiScriptScreen {
  DrawnUi* drawn = nullptr;                          // null: headless
  std::optional<std::filesystem::path> shotsFolder;  // MOUSECFG_SCREENS
};

// Plugs the named simulated mouse ("cable" or "receiver") in or out; false when it already is (or
// is not).
using UiScriptDevicePlug = std::function<bool(const std::string& device, bool in)>;
// Has the plugged simulated mouse send its key report with a DPI; false when none is plugged.
using UiScriptDpiSender = std::function<bool(int dpi)>;

class UiScriptRunner {
 public:
  // fileName: as the user gave it, for the messages. closeMainWindow: what "quit" and a failed
  // step ask for (the program's ending follows).
  UiScriptRunner(MessageLoop& loop, std::string fileName, std::vector<UiScriptStep> steps,
                 std::function<void()> closeMainWindow, UiScriptScreen screen = {},
                 UiScriptDevicePlug plugDevice = {}, UiScriptDpiSender sendDpi = {});
  ~UiScriptRunner();
  UiScriptRunner(const UiScriptRunner&) = delete;
  UiScriptRunner& operator=(const UiScriptRunner&) = delete;

  // Runs the first step; later calls do nothing.
  void Start();
  bool Failed() const { return failed_; }

 private:
  class StepWindow;

  void ScheduleNext(int delayMs);
  void RunNext();
  void Run(const UiScriptStep& step);
  // The step in progress is done (or goes on inside a modal loop): the next one may run.
  void Advance();
  void Fail(const UiScriptStep& step, const std::string& reason);
  // False with the reason when the control cannot be clicked (yet).
  bool Click(const std::string& name, std::string& reason);
  bool Shoot(const std::string& name, std::string& reason);

  MessageLoop& loop_;
  std::string fileName_;
  std::vector<UiScriptStep> steps_;
  std::function<void()> closeMainWindow_;
  UiScriptScreen screen_;
  UiScriptDevicePlug plugDevice_;
  UiScriptDpiSender sendDpi_;
  UiDriver driver_;
  std::unique_ptr<StepWindow> stepWindow_;
  size_t next_ = 0;
  bool started_ = false;
  bool stepPending_ = false;
  bool finished_ = false;
  bool failed_ = false;
  std::optional<Millis> clickGivesUpAt_;  // set while a click waits for its control
};

}  // namespace mousecfg
