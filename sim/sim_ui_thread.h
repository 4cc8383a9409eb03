#pragma once
// A stand-in for the UI thread's message loop: other threads hand it calls and wait for them;
// the thread that made it serves them. Once stopped, a call returns at once without running.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace mousecfg {

class SimUiThread {
 public:
  SimUiThread() : owner_(std::this_thread::get_id()) {}

  // Runs fn on the serving thread and waits (runs it at once when called there). false, without
  // running fn, once Stop was called.
  bool Invoke(const std::function<void()>& fn);
  // Serves calls until Finish is called (from any thread), then clears that mark.
  void ServeUntilFinished();
  void Finish();
  // Releases every waiting caller without running its call; later calls return false at once.
  void Stop();

 private:
  struct Call {
    const std::function<void()>* fn;
    bool done = false;
    bool ran = false;
  };

  std::thread::id owner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Call*> calls_;
  bool finished_ = false;
  bool stopped_ = false;
};

}  // namespace mousecfg
