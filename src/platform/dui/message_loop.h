#pragma once
// The message loop of the UI thread. Windows created on a thread belong to that thread's loop.
// Post queues from any thread; Send from the loop's own thread calls the window at once, from
// another thread it queues and blocks until the loop has handled it (modal loops included).
// Once the loop is stopping, Send and Invoke from other threads return at once. Timers and
// delayed posts run on the loop's Clock, so tests drive them with a ManualClock.
#include <any>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dui/geometry.h"
#include "platform/dui/window_host.h"
#include "platform/dui/window_messages.h"
#include "platform/time/clock.h"

namespace mousecfg {

class CWindowWnd;

// A key as the keyboard reports it: WM_KEYDOWN / WM_KEYUP / WM_SYSKEYDOWN / WM_SYSKEYUP, the
// virtual key, the set-1 scan code and the extended flag.
struct KeyEvent {
  UINT message = WM_KEYDOWN;
  UINT virtualKey = 0;
  UINT scanCode = 0;
  bool extended = false;
};
// Returns true to swallow the key (the windows and later captures never see it).
using KeyCaptureProc = std::function<bool(const KeyEvent&)>;
using KeyCaptureId = int;

class MessageLoop {
 public:
  explicit MessageLoop(Clock& clock = SystemClock());
  ~MessageLoop();
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  // The loop of the calling thread (the last one constructed there), or null.
  static MessageLoop* Current();
  Clock& GetClock() const { return clock_; }
  bool IsLoopThread() const { return std::this_thread::get_id() == thread_; }

  // Any thread. A payload is owned by the message; the receiver reads it during handling
  // (CWindowWnd::MessagePayload). Always queues (true); a message for a window that is gone by
  // then is dropped. The free PostMessage answers false for a window that does not exist.
  bool Post(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam, std::any payload = {});
  // 0 when the window does not exist or the loop is stopping.
  LRESULT Send(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam, std::any payload = {});
  bool PostDelayed(Millis delay, WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam,
                   std::any payload = {});
  void PostTask(std::function<void()> task);
  // Runs task on the loop thread and waits for it; false when it did not run (stopping).
  bool Invoke(std::function<void()> task);
  // Ends Run and every modal loop inside it.
  void PostQuit(int exitCode);

  // Loop thread only.
  int Run();  // until quit; returns the exit code; the loop is stopping afterwards
  // Dispatches until done() or a quit (which stays set for the outer loop); true when done.
  bool RunUntil(const std::function<bool()>& done);
  // Dispatches everything that is ready now (sent, posted, paints, due timers); returns the count.
  int PumpPending();
  bool QuitRequested() const;
  int ExitCode() const;
  bool IsStopping() const;
  // From now on Send and Invoke from other threads return at once; waiting ones are released.
  void Stop();

  // Window timers: WM_TIMER (wParam = id) every elapse ms; a timer that fell behind fires once.
  bool SetTimer(WindowHandle window, std::uintptr_t id, UINT elapseMs);
  bool KillTimer(WindowHandle window, std::uintptr_t id);
  bool IsTimerSet(WindowHandle window, std::uintptr_t id) const;
  void KillTimers(WindowHandle window);

  // A WM_PAINT for the window once the queue is empty.
  void RequestPaint(WindowHandle window);

  // Keyboard. Captures see every key event first, the newest first; a key nobody swallows goes
  // to the focus window as a key message (WM_CHAR follows a key-down of a character key).
  KeyCaptureId InstallKeyCapture(KeyCaptureProc proc);
  void RemoveKeyCapture(KeyCaptureId id);
  bool HasKeyCapture() const { return !captures_.empty(); }
  void DeliverKeyEvent(const KeyEvent& event, char32_t character = 0);
  WindowHandle GetFocusWindow() const { return focusWindow_; }
  // The window that takes keys; a change sends WM_KILLFOCUS to the old one and WM_SETFOCUS to the
  // new one (a popup menu closes when it loses the focus). A mouse press moves it too, after
  // WM_MOUSEACTIVATE to the pressed window.
  void SetFocusWindow(WindowHandle window);

  // The headless desktop: the work area windows are placed in, and the cursor.
  RECT GetWorkArea() const { return workArea_; }
  void SetWorkArea(RECT area) { workArea_ = area; }
  POINT GetCursorPos() const { return cursor_; }
  void SetCursorPos(POINT pt) { cursor_ = pt; }

  // A real screen behind the windows and the way an idle loop waits (both null: headless). Set on
  // the loop thread while no window exists; the caller keeps them alive while they are set.
  void SetWindowHost(IWindowHost* host) { host_ = host; }
  IWindowHost* GetWindowHost() const { return host_; }
  void SetWaiter(ILoopWaiter* waiter) { waiter_ = waiter; }

  // The longest single dispatch (one sent or posted message, task, paint or timer tick, handled on
  // the loop thread) in wall time on the loop's clock, for the bench's figures. Measured only while
  // MeasureDispatches(true) holds; otherwise no clock is read. A dispatch that runs a modal loop
  // counts whole, and each dispatch inside it counts too.
  struct LongestDispatch {
    double ms = 0;
    UINT message = 0;  // 0 for a task
    WindowHandle window = kNoWindow;
  };
  void MeasureDispatches(bool on) { measuring_ = on; }
  // The longest since measuring began or since the last take, which starts afresh.
  LongestDispatch TakeLongestDispatch() { return std::exchange(longest_, {}); }

  // Called (from inside the modal loop) each time a window starts running modally.
  void SetModalHook(std::function<void(CWindowWnd&)> hook) { modalHook_ = std::move(hook); }
  void ModalStarted(CWindowWnd& window);

 private:
  struct Queued {
    WindowHandle window = kNoWindow;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::any payload;
    std::function<void()> task;
  };
  // A Send or Invoke from another thread; the sender waits on it, and it outlives the loop.
  struct PendingSend {
    Queued message;
    std::mutex mutex;
    std::condition_variable cv;
    LRESULT result = 0;
    bool done = false;
    bool ran = false;
    void Finish(LRESULT r, bool didRun);
    LRESULT Wait(bool* didRun = nullptr);
  };
  friend LRESULT SendMessage(WindowHandle, UINT, WPARAM, LPARAM, std::any);
  // Null when the loop is stopping.
  std::shared_ptr<PendingSend> EnqueueSend(Queued message);
  struct Timer {
    Millis due;
    Millis period;  // zero for a delayed post
    Queued message;
  };

  enum class Step { Dispatched, Idle, Quit };
  Step DispatchOne();
  // what (when not null) is told what is dispatched before it is.
  Step DispatchNext(LongestDispatch* what);
  void Dispatch(Queued& message, LRESULT* result);
  void WaitForWork();
  void ReleaseSenders();
  // Something was queued: a waiting loop wakes up.
  void Wake();

  Clock& clock_;
  std::thread::id thread_;
  MessageLoop* previous_;

  mutable std::mutex mutex_;
  WakeSignal wake_;
  std::deque<Queued> posted_;
  std::deque<std::shared_ptr<PendingSend>> sent_;
  bool quit_ = false;
  int exitCode_ = 0;
  bool stopping_ = false;

  // Loop thread only.
  std::map<std::pair<WindowHandle, std::uintptr_t>, Timer> timers_;
  std::vector<Timer> delayed_;  // under mutex_
  std::set<WindowHandle> paints_;
  std::vector<std::pair<KeyCaptureId, KeyCaptureProc>> captures_;
  KeyCaptureId nextCapture_ = 1;
  WindowHandle focusWindow_ = kNoWindow;
  RECT workArea_{0, 0, 1920, 1040};
  POINT cursor_;
  std::function<void(CWindowWnd&)> modalHook_;
  IWindowHost* host_ = nullptr;
  std::atomic<ILoopWaiter*> waiter_{nullptr};
  bool measuring_ = false;
  LongestDispatch longest_;
};

// Window messages by handle, from any thread (the window's own loop is found).
bool PostMessage(WindowHandle window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                 std::any payload = {});
LRESULT SendMessage(WindowHandle window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                    std::any payload = {});
// The calling thread's loop.
void PostQuitMessage(int exitCode);

}  // namespace mousecfg
