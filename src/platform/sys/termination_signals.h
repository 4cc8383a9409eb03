#pragma once
// SIGINT and SIGTERM as requests to end the program. BlockTerminationSignals blocks both in the
// calling thread; called first thing in the program, before any thread starts, every thread
// inherits the mask, so the signals reach the program only through the watcher's sigwait.
// The watcher's thread hands each signal to a callback; the program entry starts and stops it
// on the UI thread.
#include <atomic>
#include <functional>
#include <thread>

namespace mousecfg {

void BlockTerminationSignals();

class TerminationSignalWatcher {
 public:
  TerminationSignalWatcher() = default;
  ~TerminationSignalWatcher();
  TerminationSignalWatcher(const TerminationSignalWatcher&) = delete;
  TerminationSignalWatcher& operator=(const TerminationSignalWatcher&) = delete;

  // onSignal(signal number) runs on the watcher's thread for every signal taken.
  void Start(std::function<void(int)> onSignal);
  // Wakes the watcher and joins it.
  void Stop();

 private:
  std::thread thread_;
  std::atomic<bool> stopping_{false};
};

}  // namespace mousecfg
