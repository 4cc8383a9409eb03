#pragma once
// The seams between the message loop and a real screen. A loop without them is headless: windows
// are records, and the loop waits on its clock. The drawn windows (src/platform/render) install
// both on the UI thread's loop before any window is created, and remove them after the last one.
#include <optional>

#include "platform/dui/window_messages.h"
#include "platform/time/clock.h"

namespace mousecfg {

class CWindowWnd;

// Mirrors each top-level window on the screen. Called on the loop thread.
class IWindowHost {
 public:
  virtual ~IWindowHost() = default;
  virtual void WindowShown(CWindowWnd& window, bool shown) = 0;
  // Position or size changed.
  virtual void WindowMoved(CWindowWnd& window) = 0;
  virtual void WindowRaised(CWindowWnd& window) = 0;
  // Minimised to the task bar (restoring shows it again).
  virtual void WindowMinimized(CWindowWnd&) {}
  // Asked back from the task bar (SC_RESTORE), however it got there: the desktop may have
  // minimised it without the window hearing of it.
  virtual void WindowRestored(CWindowWnd&) {}
  virtual void WindowDestroyed(WindowHandle handle) = 0;
  // Draws the window's controls and presents them; once per loop turn for a window that asked.
  virtual void PaintWindow(CWindowWnd& window) = 0;
};

// How an idle loop waits for its next message or timer.
class ILoopWaiter {
 public:
  virtual ~ILoopWaiter() = default;
  // Loop thread: returns when woken, when input arrived, or once deadline (on the loop's clock)
  // has passed; without a deadline it waits for either of the first two only.
  virtual void Wait(Clock& clock, std::optional<Millis> deadline) = 0;
  // Any thread other than the loop's: something was queued.
  virtual void Wake() = 0;
};

}  // namespace mousecfg
