#include "sim/sim_ui_thread.h"

namespace mousecfg {

bool SimUiThread::Invoke(const std::function<void()>& fn) {
  std::unique_lock lock(mutex_);
  if (stopped_) return false;
  if (std::this_thread::get_id() == owner_) {
    lock.unlock();
    fn();
    return true;
  }
  Call call{&fn};
  calls_.push_back(&call);
  changed_.notify_all();
  changed_.wait(lock, [&] { return call.done; });
  return call.ran;
}

void SimUiThread::ServeUntilFinished() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !calls_.empty() || finished_; });
    if (calls_.empty()) break;
    Call* call = calls_.front();
    calls_.pop_front();
    lock.unlock();
    (*call->fn)();
    lock.lock();
    call->ran = true;
    call->done = true;
    changed_.notify_all();
  }
  finished_ = false;
}

void SimUiThread::Finish() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

void SimUiThread::Stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  for (Call* call : calls_) call->done = true;
  calls_.clear();
  changed_.notify_all();
}

}  // namespace mousecfg
