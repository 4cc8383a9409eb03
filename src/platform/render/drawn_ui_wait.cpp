// DrawnUi: how the UI thread's loop waits, how other threads wake it, and what happens when the
// display connection breaks.
//
// On X the loop waits in poll() on the display connection and an eventfd of its own: a wake from
// another thread is one write to the eventfd, so no thread but the UI thread ever talks to the
// display (SDL's own wake-up sends an event through a second display connection, and Xlib ends
// the whole process when that one finds the server gone). Elsewhere it waits in SDL, woken by one
// SDL user event.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>

#include "platform/render/drawn_ui.h"

namespace mousecfg {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's answer to a broken display connection is to end the process on the spot, threads and
// all: its own error function exits, and so does the exit handler after it. Both of these return
// instead, so the call fails (the connection stays unusable) and the loop ends in order. Called
// on the UI thread, inside SDL.
int SayDisplayConnectionBroken(Display* display) {
  std::clog << "the connection to display " << DisplayString(display) << " broke\n";
  return 0;
}
void OnDisplayConnectionBroken(Display*, void* lost) { *static_cast<bool*>(lost) = true; }
#endif

int WaitMs(Clock& clock, std::optional<Millis> deadline) {
  if (!deadline) return -1;
  return static_cast<int>(std::clamp<long long>((*deadline - clock.Now()).count(), 0, INT_MAX));
}

}  // namespace

void DrawnUi::OpenWakeChannel() { wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

void DrawnUi::CloseWakeChannel() {
  displayFd_ = -1;
  if (wakeFd_ >= 0) ::close(wakeFd_);
  wakeFd_ = -1;
}

void DrawnUi::WatchDisplayConnection(SDL_Window* window) {
  if (watchingDisplay_) return;
  watchingDisplay_ = true;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(SayDisplayConnectionBroken);
  XSetIOErrorExitHandler(info.info.x11.display, OnDisplayConnectionBroken, &displayLost_);
  if (wakeFd_ >= 0) displayFd_ = ConnectionNumber(info.info.x11.display);
#endif
}

void DrawnUi::MapOnDesktop(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XMapRaised(info.info.x11.display, info.info.x11.window);
  XFlush(info.info.x11.display);
#else
  (void)window;
#endif
}

void DrawnUi::LetGoOfDisplay() {
  if (letGo_) return;
  letGo_ = true;
  std::clog << "without a display the windows go on unseen and the loop ends\n";
  loop_.SetWaiter(nullptr);
  loop_.SetWindowHost(nullptr);
  loop_.PostQuit(0);
}

bool DrawnUi::HandlePendingEvents() {
  bool any = false;
  SDL_Event event;
  while (!displayLost_ && SDL_PollEvent(&event)) {
    HandleEvent(event);
    any = true;
  }
  return any;
}

void DrawnUi::Wait(Clock& clock, std::optional<Millis> deadline) {
  if (displayLost_) {
    LetGoOfDisplay();
    return;
  }
  SyncInputState();
  ++wakeups_;
  if (shown_.empty()) {
    clock.WaitUntil(idleSignal_, deadline);
    return;
  }
  if (displayFd_ >= 0) {
    // Events already read from the connection would not wake poll().
    if (!HandlePendingEvents()) {
      pollfd waitFor[2] = {{displayFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
      ::poll(waitFor, 2, WaitMs(clock, deadline));
      if (waitFor[1].revents & POLLIN) {
        wakePending_ = false;  // before reading: a wake after this one writes again
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
      }
      HandlePendingEvents();
    }
  } else {
    SDL_Event event;
    const int timeoutMs = WaitMs(clock, deadline);
    if (timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs)) {
      HandleEvent(event);
      HandlePendingEvents();
    }
  }
  if (displayLost_) LetGoOfDisplay();
}

void DrawnUi::Wake() {
  idleSignal_.Notify();
  if (wakePending_.exchange(true)) return;  // one wake at a time is enough
  if (displayFd_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    return;
  }
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

}  // namespace mousecfg
