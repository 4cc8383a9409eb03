#include "app/main_window_loop_channel.h"

namespace mousecfg {

MainWindowLoopChannel::MainWindowLoopChannel(MessageLoop& loop) : loop_(loop) {}

void MainWindowLoopChannel::Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                 std::unique_ptr<WindowMessagePayload> payload) {
  std::any owned;
  if (payload) owned = ChannelPayload(std::move(payload));
  loop_.Post(window_, message, wParam, lParam, std::move(owned));
}

std::intptr_t MainWindowLoopChannel::Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                          std::stop_token stop) {
  if (loop_.IsLoopThread()) return SendMessage(window_, message, wParam, lParam);
  auto result = std::make_shared<LRESULT>(0);
  const WindowHandle window = window_;
  RunOnLoop([=] { *result = SendMessage(window, message, wParam, lParam); }, stop);
  return *result;
}

bool MainWindowLoopChannel::Invoke(std::function<void()> fn, std::stop_token stop) {
  if (loop_.IsLoopThread()) {
    fn();
    return true;
  }
  return RunOnLoop(std::move(fn), stop);
}

bool MainWindowLoopChannel::RunOnLoop(std::function<void()> fn, std::stop_token stop) {
  const auto shared = shared_;
  const auto call = std::make_shared<Call>();
  call->fn = std::move(fn);
  {
    std::lock_guard lock(shared->mutex);
    if (shared->stopped) return false;
  }
  loop_.PostTask([shared, call] {
    {
      std::lock_guard lock(shared->mutex);
      if (call->cancelled) return;
      call->taken = true;
    }
    call->fn();
    std::lock_guard lock(shared->mutex);
    call->done = true;
    shared->changed.notify_all();
  });
  std::unique_lock lock(shared->mutex);
  shared->changed.wait(lock, stop, [&] { return call->done || shared->stopped; });
  if (call->done) return true;
  if (!call->taken) {
    call->cancelled = true;
    return false;
  }
  shared->changed.wait(lock, [&] { return call->done; });  // running on the UI thread now
  return true;
}

void MainWindowLoopChannel::Stop() {
  std::lock_guard lock(shared_->mutex);
  shared_->stopped = true;
  shared_->changed.notify_all();
}

}  // namespace mousecfg
