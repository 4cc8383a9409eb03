#pragma once
// Switches the UI library from headless records to drawn windows: one borderless SDL window per
// shown top-level window, painted through a Canvas once per loop turn, with mouse and key input
// turned into window messages. The UI thread's loop waits for the display (until input, a wake
// from another thread, or its next timer) instead of on its clock. Created and destroyed on the
// UI thread, after the loop and before any window; it leaves the loop headless again when it goes,
// or when the display connection breaks.
//
// Files: drawn_ui.cpp (start, windows, painting, input), drawn_ui_wait.cpp (waiting, waking, the
// display connection).
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dui/message_loop.h"
#include "platform/dui/window_host.h"
#include "platform/render/canvas.h"
#include "platform/render/text_engine.h"

struct SDL_Window;
union SDL_Event;

namespace mousecfg {

class CControlUI;
class CPaintManagerUI;

class DrawnUi final : public IWindowHost, public ILoopWaiter {
 public:
  // Null when SDL has no display, with SDL's reason in *error.
  static std::unique_ptr<DrawnUi> Start(MessageLoop& loop, std::string* error);
  ~DrawnUi() override;
  DrawnUi(const DrawnUi&) = delete;
  DrawnUi& operator=(const DrawnUi&) = delete;

  // IWindowHost.
  void WindowShown(CWindowWnd& window, bool shown) override;
  void WindowMoved(CWindowWnd& window) override;
  void WindowRaised(CWindowWnd& window) override;
  void WindowMinimized(CWindowWnd& window) override;
  void WindowRestored(CWindowWnd& window) override;
  void WindowDestroyed(WindowHandle handle) override;
  void PaintWindow(CWindowWnd& window) override;

  // ILoopWaiter.
  void Wait(Clock& clock, std::optional<Millis> deadline) override;
  void Wake() override;

  // The SDL window id of a shown window (0 when it has none), and the other way round.
  std::uint32_t SdlWindowId(WindowHandle window) const;
  WindowHandle WindowOfSdlId(std::uint32_t id) const;
  // The connection to the display broke (its server ended): the loop was told to quit, and the
  // windows go on as they would headless, shown nowhere.
  bool DisplayLost() const { return displayLost_; }
  // Called once, right after the first picture is on the screen.
  void OnFirstPresent(std::function<void()> callback) { firstPresent_ = std::move(callback); }
  // Pictures put on the screen so far, and wake-ups of the waiting loop (for tests and figures).
  int Presents() const { return presents_; }
  int Wakeups() const { return wakeups_; }
  TextEngine& Text() { return text_; }
  // Turns one SDL event into window messages (also used to feed input in tests).
  void HandleEvent(const SDL_Event& event);
  // A left click at pt (client coordinates) as the screen would report it: motion, press and
  // release go into the window's SDL queue, and everything queued there becomes window messages
  // now, so that what is posted next runs after the click. False when the window is not shown.
  bool PushClick(CWindowWnd& window, POINT pt);
  // Paints the window as it is now into a 32-bit picture and writes it as a PNG file; false with
  // the reason in *error.
  bool SaveWindowPicture(CWindowWnd& window, const std::filesystem::path& file, std::string* error);

 private:
  explicit DrawnUi(MessageLoop& loop);
  struct Shown {
    SDL_Window* window = nullptr;
    std::unique_ptr<Canvas> canvas;
    int skinGeneration = -1;
  };
  // A picture of a control of a window as the screen would show it (0xAARRGGBB, its size).
  bool PaintControlPicture(CPaintManagerUI& manager, CControlUI& control, std::vector<DWORD>& pixels);
  void HandleMouse(const SDL_Event& event, WindowHandle handle);
  void HandleKey(const SDL_Event& event);
  void HandleText(const char* utf8);
  // Before waiting: text input only while an edit has the focus; the keyboard grabbed while a key
  // capture is installed.
  void SyncInputState();
  // A press on a window that a modal popup disabled raises the popup instead.
  bool RaiseModalOf(CWindowWnd& owner);
  // Once the first window exists: a broken display connection ends the loop instead of the
  // process, and on X the loop waits on the connection itself.
  void WatchDisplayConnection(SDL_Window* window);
  // Asks the desktop to map the window again: a window it minimised (iconic) comes back, a mapped
  // one stays as it is. SDL's restore acts only on a window its own flags call minimised.
  static void MapOnDesktop(SDL_Window* window);
  // After the connection broke: leaves the loop headless and tells it to quit.
  void LetGoOfDisplay();
  void OpenWakeChannel();
  void CloseWakeChannel();
  // Turns what SDL has queued into window messages; false when there was nothing.
  bool HandlePendingEvents();

  MessageLoop& loop_;
  TextEngine text_;
  std::map<WindowHandle, Shown> shown_;
  std::uint32_t wakeEvent_ = 0;  // the wake without a display connection to wait on
  int wakeFd_ = -1;              // eventfd: the wake while waiting on the display connection
  std::atomic<int> displayFd_{-1};
  std::atomic<bool> wakePending_{false};
  WakeSignal idleSignal_;  // waited on while no window is shown (SDL then has nothing to wake)
  WindowHandle dragging_ = kNoWindow;
  POINT dragOffset_;
  bool textInput_ = false;
  bool watchingDisplay_ = false;
  bool displayLost_ = false;  // set from inside the display library, on the UI thread
  bool letGo_ = false;
  int presents_ = 0;
  std::function<void()> firstPresent_;
  int wakeups_ = 0;
};

// The desktop's plain message box with one OK button (SDL's), for when a skinned box cannot be
// built. Blocks until dismissed; false when there is no display to show it on.
bool ShowSystemMessageBox(const std::string& title, const std::string& text);

// SDL's image and font libraries, for drawing without a display (the screenshot tool, tests).
// False with the reason in *error.
bool StartOffscreenDrawing(std::string* error);

}  // namespace mousecfg
