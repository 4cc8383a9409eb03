#pragma once
// Every live window by handle: what messages are routed through, what windows are found by
// (class and title, like FindWindow), and what weak references check.
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dui/window_messages.h"

namespace mousecfg {

class CWindowWnd;
class MessageLoop;

class WindowRegistry {
 public:
  static WindowHandle Register(CWindowWnd* window, MessageLoop* loop);
  static void Unregister(WindowHandle handle);
  static bool IsWindow(WindowHandle handle);
  // The window object; use on its loop's thread only.
  static CWindowWnd* Lookup(WindowHandle handle);
  // Runs f(loop) for the window's loop while the window cannot go away; false without window.
  template <class F>
  static bool WithLoop(WindowHandle handle, F&& f) {
    std::lock_guard lock(Mutex());
    MessageLoop* loop = LoopOfLocked(handle);
    if (!loop) return false;
    f(*loop);
    return true;
  }
  // First window in z-order (topmost first) whose class and title match; nullopt matches any.
  static WindowHandle FindWindow(std::optional<std::string_view> className,
                                 std::optional<std::string_view> title);
  // Every window, topmost first.
  static std::vector<WindowHandle> WindowsInZOrder();
  static void BringToTop(WindowHandle handle);
  // Forgets every window of a loop that is going away.
  static void ForgetLoop(MessageLoop* loop);

 private:
  static std::mutex& Mutex();
  static MessageLoop* LoopOfLocked(WindowHandle handle);
};

// A reference to a window that may close itself: get() is null once it is gone.
template <class T>
class WindowRef {
 public:
  WindowRef() = default;
  explicit WindowRef(T* window);
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  WindowHandle handle() const { return handle_; }
  void reset() { handle_ = kNoWindow; }

 private:
  WindowHandle handle_ = kNoWindow;
};

}  // namespace mousecfg
