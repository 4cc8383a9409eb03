/*
 * Runs a per-thread message loop for the drawn windows. Other threads add sends (which they wait
 * on), posts, delayed posts and tasks under mutex_, then wake the loop. The loop thread dispatches
 * one item per step, in this order: sends, posts, quit, due delayed posts, pending paints, then
 * due window timers. Timers, paints, focus and key captures are used without the mutex, so only
 * the loop thread may touch them. Construction makes the loop current for its thread, and
 * destruction restores the previous one. Run waits when idle until it is woken or the nearest
 * deadline passes.
 */
#include "platform/dui/message_loop.h"

#include <algorithm>

#include "platform/dui/window.h"
#include "platform/dui/window_registry.h"

namespace mousecfg {

namespace {
// Each thread has its own current loop. Loops created on the same thread stack through previous_.
thread_local MessageLoop* currentLoop = nullptr;
}

// ran is false when Stop dropped the message unrun. Notifying under the lock wakes every Wait.
void MessageLoop::PendingSend::Finish(LRESULT r, bool didRun) {
  std::lock_guard lock(mutex);
  result = r;
  ran = didRun;
  done = true;
  cv.notify_all();
}

LRESULT MessageLoop::PendingSend::Wait(bool* didRun) {
  std::unique_lock lock(mutex);
  // The predicate covers spurious wakeups and a Finish that came before the Wait.
  cv.wait(lock, [&] { return done; });
  if (didRun) *didRun = ran;
  return result;
}

MessageLoop::MessageLoop(Clock& clock)
    : clock_(clock), thread_(std::this_thread::get_id()), previous_(currentLoop) {
  currentLoop = this;
}

MessageLoop::~MessageLoop() {
  // Waiting senders are released with 0 before the registry forgets the loop.
  Stop();
  WindowRegistry::ForgetLoop(this);
  // A loop that is not current leaves the current pointer alone.
  if (currentLoop == this) currentLoop = previous_;
}

MessageLoop* MessageLoop::Current() { return currentLoop; }

bool MessageLoop::Post(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam, std::any payload) {
  {
    std::lock_guard lock(mutex_);
    // Posts are accepted even after Stop; only sends are refused.
    posted_.push_back(Queued{window, message, wParam, lParam, std::move(payload), {}});
  }
  Wake();
  return true;
}

void MessageLoop::Wake() {
  wake_.Notify();
  // The loop thread itself looks at its queues before it waits again.
  if (ILoopWaiter* waiter = waiter_; waiter && !IsLoopThread()) waiter->Wake();
}

std::shared_ptr<MessageLoop::PendingSend> MessageLoop::EnqueueSend(Queued message) {
  auto pending = std::make_shared<PendingSend>();
  pending->message = std::move(message);
  {
    std::lock_guard lock(mutex_);
    // After Stop, null is returned so the caller returns 0 at once instead of blocking.
    if (stopping_) return nullptr;
    sent_.push_back(pending);
  }
  Wake();
  return pending;
}

LRESULT MessageLoop::Send(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam, std::any payload) {
  // On the loop thread the message is dispatched inline, since waiting on its own queue would
  // never end. An unknown window yields 0.
  if (IsLoopThread()) {
    CWindowWnd* target = WindowRegistry::Lookup(window);
    return target ? target->Dispatch(message, wParam, lParam, &payload) : 0;
  }
  auto pending = EnqueueSend(Queued{window, message, wParam, lParam, std::move(payload), {}});
  return pending ? pending->Wait() : 0;
}

bool MessageLoop::PostDelayed(Millis delay, WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam,
                              std::any payload) {
  {
    std::lock_guard lock(mutex_);
    // A period of 0 makes it one-shot; it is erased when dispatched.
    delayed_.push_back(Timer{clock_.Now() + delay, Millis{0},
                             Queued{window, message, wParam, lParam, std::move(payload), {}}});
  }
  Wake();
  return true;
}

void MessageLoop::PostTask(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    // Tasks carry kNoWindow and message 0, and Dispatch runs the task instead of looking up a
    // window.
    posted_.push_back(Queued{kNoWindow, 0, 0, 0, {}, std::move(task)});
  }
  Wake();
}

bool MessageLoop::Invoke(std::function<void()> task) {
  if (IsLoopThread()) {
    task();
    return true;
  }
  auto pending = EnqueueSend(Queued{kNoWindow, 0, 0, 0, {}, std::move(task)});
  if (!pending) return false;
  bool ran = false;
  pending->Wait(&ran);
  // Returns false when Stop dropped the task before it ran.
  return ran;
}

void MessageLoop::PostQuit(int exitCode) {
  {
    std::lock_guard lock(mutex_);
    // Quit takes effect only once the send and post queues are empty, because DispatchNext checks
    // them first.
    quit_ = true;
    exitCode_ = exitCode;
  }
  Wake();
}

bool MessageLoop::QuitRequested() const {
  std::lock_guard lock(mutex_);
  return quit_;
}

int MessageLoop::ExitCode() const {
  std::lock_guard lock(mutex_);
  return exitCode_;
}

bool MessageLoop::IsStopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void MessageLoop::Stop() {
  std::deque<std::shared_ptr<PendingSend>> waiting;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // The queue is swapped out so Finish runs outside mutex_.
    waiting.swap(sent_);
  }
  for (auto& pending : waiting) pending->Finish(0, false);
}

void MessageLoop::Dispatch(Queued& message, LRESULT* result) {
  // A task or a vanished window reports 0.
  if (result) *result = 0;
  if (message.task) {
    message.task();
    return;
  }
  CWindowWnd* window = WindowRegistry::Lookup(message.window);
  if (!window) return;
  // Windows with WS_EX_NOACTIVATE take presses without activation or a focus change.
  if ((message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN) &&
      !(window->GetExStyle() & WS_EX_NOACTIVATE)) {
    // A press on a window that lacks the focus activates it first.
    if (focusWindow_ != message.window) {
      // lParam holds the press message in its high word and HTCLIENT in its low word, as in Win32.
      window->Dispatch(WM_MOUSEACTIVATE, static_cast<WPARAM>(message.window),
                       static_cast<LPARAM>((message.message << 16) | HTCLIENT), nullptr);
      // The window is looked up again after each dispatch, because a handler may destroy it.
      window = WindowRegistry::Lookup(message.window);
      if (!window) return;
    }
    SetFocusWindow(message.window);
    window = WindowRegistry::Lookup(message.window);
    if (!window) return;
  }
  const LRESULT r = window->Dispatch(message.message, message.wParam, message.lParam, &message.payload);
  if (result) *result = r;
}

MessageLoop::Step MessageLoop::DispatchOne() {
  if (!measuring_) return DispatchNext(nullptr);
  LongestDispatch dispatched;
  const FineTime start = clock_.FineNow();
  const Step step = DispatchNext(&dispatched);
  dispatched.ms = std::chrono::duration<double, std::milli>(clock_.FineNow() - start).count();
  // Only dispatched steps are timed, and longest_ keeps the slowest.
  if (step == Step::Dispatched && dispatched.ms > longest_.ms) longest_ = dispatched;
  return step;
}

MessageLoop::Step MessageLoop::DispatchNext(LongestDispatch* what) {
  std::shared_ptr<PendingSend> send;
  Queued post;
  bool havePost = false;
  {
    std::lock_guard lock(mutex_);
    if (!sent_.empty()) {
      send = sent_.front();
      sent_.pop_front();
    } else if (!posted_.empty()) {
      post = std::move(posted_.front());
      posted_.pop_front();
      havePost = true;
    } else if (quit_) {
      return Step::Quit;
    } else {
      const Millis now = clock_.Now();
      // The earliest delayed post is found by a linear scan, and only one is taken per step.
      auto due = std::min_element(delayed_.begin(), delayed_.end(),
                                  [](const Timer& a, const Timer& b) { return a.due < b.due; });
      if (due != delayed_.end() && due->due <= now) {
        post = std::move(due->message);
        delayed_.erase(due);
        havePost = true;
      }
    }
  }
  if (send) {
    // ms is filled in afterwards by DispatchOne.
    if (what) *what = {0, send->message.message, send->message.window};
    LRESULT result = 0;
    Dispatch(send->message, &result);
    send->Finish(result, true);
    return Step::Dispatched;
  }
  if (havePost) {
    if (what) *what = {0, post.message, post.window};
    Dispatch(post, nullptr);
    return Step::Dispatched;
  }
  // Handles whose window is gone are dropped and the loop moves on. At most one live window is
  // painted per step.
  while (!paints_.empty()) {
    const WindowHandle window = *paints_.begin();
    paints_.erase(paints_.begin());
    if (CWindowWnd* target = WindowRegistry::Lookup(window)) {
      if (what) *what = {0, WM_PAINT, window};
      target->Dispatch(WM_PAINT, 0, 0, nullptr);
      if (host_ && (target = WindowRegistry::Lookup(window))) {
        host_->PaintWindow(*target);
        paints_.erase(window);  // what layout invalidated while painting is on the screen already
      }
      return Step::Dispatched;
    }
  }
  const Millis now = clock_.Now();
  auto due = timers_.end();
  // Among the due timers the earliest is taken; on a tie, the first in map order wins.
  for (auto it = timers_.begin(); it != timers_.end(); ++it)
    if (it->second.due <= now && (due == timers_.end() || it->second.due < due->second.due)) due = it;
  if (due != timers_.end()) {
    // The next due time counts from now, so a late timer does not fire repeatedly to catch up. For
    // example, period 100, due 1000 and now 1250 give 1350.
    due->second.due = now + due->second.period;
    // The tick is copied so the timer entry keeps its message.
    Queued tick = due->second.message;
    if (what) *what = {0, tick.message, tick.window};
    Dispatch(tick, nullptr);
    return Step::Dispatched;
  }
  return Step::Idle;
}

void MessageLoop::WaitForWork() {
  // The deadline is the earliest timer or delayed post. With neither, it stays empty and the wait
  // lasts until a wake.
  std::optional<Millis> deadline;
  for (const auto& [key, timer] : timers_)
    if (!deadline || timer.due < *deadline) deadline = timer.due;
  {
    std::lock_guard lock(mutex_);
    for (const Timer& timer : delayed_)
      if (!deadline || timer.due < *deadline) deadline = timer.due;
  }
  // An installed waiter replaces the default wait on wake_.
  if (ILoopWaiter* waiter = waiter_)
    waiter->Wait(clock_, deadline);
  else
    clock_.WaitUntil(wake_, deadline);
}

int MessageLoop::Run() {
  while (true) {
    const Step step = DispatchOne();
    if (step == Step::Quit) break;
    if (step == Step::Idle) WaitForWork();
  }
  {
    std::lock_guard lock(mutex_);
    // quit_ is cleared, but Stop leaves stopping_ set, so later sends return 0 at once.
    quit_ = false;
  }
  Stop();
  return ExitCode();
}

bool MessageLoop::RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    const Step step = DispatchOne();
    if (step == Step::Quit) return false;
    // done is checked again before waiting. A quit returns false and leaves quit_ set.
    if (step == Step::Idle && !done()) WaitForWork();
  }
  return true;
}

int MessageLoop::PumpPending() {
  int count = 0;
  while (DispatchOne() == Step::Dispatched) ++count;
  return count;
}

bool MessageLoop::SetTimer(WindowHandle window, std::uintptr_t id, UINT elapseMs) {
  if (!WindowRegistry::IsWindow(window)) return false;
  // The period is at least 1 ms. Setting the same window and id again replaces that timer and
  // restarts it.
  const Millis period{std::max<UINT>(elapseMs, 1)};
  timers_[{window, id}] = Timer{clock_.Now() + period, period, Queued{window, WM_TIMER, id, 0, {}, {}}};
  Wake();
  return true;
}

bool MessageLoop::KillTimer(WindowHandle window, std::uintptr_t id) {
  return timers_.erase({window, id}) > 0;
}

bool MessageLoop::IsTimerSet(WindowHandle window, std::uintptr_t id) const {
  return timers_.count({window, id}) > 0;
}

void MessageLoop::KillTimers(WindowHandle window) {
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->first.first == window)
      it = timers_.erase(it);
    else
      ++it;
  }
  // Also drops the window's pending paint and clears the focus if the window held it.
  paints_.erase(window);
  if (focusWindow_ == window) focusWindow_ = kNoWindow;
}

// paints_ is a set, so repeated requests for one window collapse into one paint.
void MessageLoop::RequestPaint(WindowHandle window) { paints_.insert(window); }

void MessageLoop::SetFocusWindow(WindowHandle window) {
  // WM_KILLFOCUS goes to the old window (wParam = new) before WM_SETFOCUS goes to the new one
  // (wParam = old).
  if (window == focusWindow_) return;
  const WindowHandle old = focusWindow_;
  focusWindow_ = window;
  if (CWindowWnd* target = WindowRegistry::Lookup(old))
    target->Dispatch(WM_KILLFOCUS, static_cast<WPARAM>(window), 0, nullptr);
  if (CWindowWnd* target = WindowRegistry::Lookup(window))
    target->Dispatch(WM_SETFOCUS, static_cast<WPARAM>(old), 0, nullptr);
}

KeyCaptureId MessageLoop::InstallKeyCapture(KeyCaptureProc proc) {
  const KeyCaptureId id = nextCapture_++;
  captures_.emplace_back(id, std::move(proc));
  return id;
}

void MessageLoop::RemoveKeyCapture(KeyCaptureId id) {
  captures_.erase(
      std::remove_if(captures_.begin(), captures_.end(), [&](const auto& c) { return c.first == id; }),
      captures_.end());
}

void MessageLoop::DeliverKeyEvent(const KeyEvent& event, char32_t character) {
  const auto captures = captures_;  // a capture may remove itself
  // The newest capture is asked first, and one that returns true consumes the key.
  for (auto it = captures.rbegin(); it != captures.rend(); ++it)
    if (it->second(event)) return;
  if (!WindowRegistry::IsWindow(focusWindow_)) return;
  const bool up = event.message == WM_KEYUP || event.message == WM_SYSKEYUP;
  // Builds lParam in the Win32 keystroke layout: repeat count 1, scan code in bits 16-23, the
  // extended flag in bit 24, and bits 30-31 set on key up. For example, scan code 0x1E pressed
  // gives 0x001E0001.
  const LPARAM data = 1 | static_cast<LPARAM>((event.scanCode & 0xFF) << 16) |
                      (event.extended ? (1L << 24) : 0) | (up ? (3L << 30) : 0);
  Post(focusWindow_, event.message, event.virtualKey, data);
  // WM_CHAR follows only key-downs that carry a character.
  if (character && !up) Post(focusWindow_, WM_CHAR, character, data);
}

void MessageLoop::ModalStarted(CWindowWnd& window) {
  if (!modalHook_) return;
  const WindowHandle handle = window.GetHWND();
  // The hook is copied so the task does not read modalHook_ later. The window is looked up by
  // handle, so one closed before the task runs is skipped.
  auto hook = modalHook_;
  PostTask([handle, hook] {
    if (CWindowWnd* w = WindowRegistry::Lookup(handle)) hook(*w);
  });
}

bool PostMessage(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam, std::any payload) {
  return WindowRegistry::WithLoop(
      window, [&](MessageLoop& loop) { loop.Post(window, message, wParam, lParam, std::move(payload)); });
}

LRESULT SendMessage(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam, std::any payload) {
  bool direct = false;
  std::shared_ptr<MessageLoop::PendingSend> pending;
  WindowRegistry::WithLoop(window, [&](MessageLoop& loop) {
    // The choice is made inside WithLoop, but the direct dispatch happens after it returns.
    if (loop.IsLoopThread())
      direct = true;
    else
      pending =
          loop.EnqueueSend(MessageLoop::Queued{window, message, wParam, lParam, std::move(payload), {}});
  });
  if (direct) {
    CWindowWnd* target = WindowRegistry::Lookup(window);
    return target ? target->Dispatch(message, wParam, lParam, &payload) : 0;
  }
  // Gives 0 when the loop refused the send or there was no loop to queue on.
  return pending ? pending->Wait() : 0;
}

void PostQuitMessage(int exitCode) {
  // Does nothing on a thread without a loop.
  if (MessageLoop* loop = MessageLoop::Current()) loop->PostQuit(exitCode);
}

}  // namespace mousecfg
