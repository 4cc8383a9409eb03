#include "platform/sys/termination_signals.h"

#include <pthread.h>
#include <signal.h>

namespace mousecfg {
namespace {

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void BlockTerminationSignals() {
  const sigset_t set = TerminationSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignalWatcher::~TerminationSignalWatcher() { Stop(); }

void TerminationSignalWatcher::Start(std::function<void(int)> onSignal) {
  if (thread_.joinable()) return;
  stopping_ = false;
  // The thread starts with both signals blocked, also when the caller did not block them.
  const sigset_t set = TerminationSet();
  sigset_t callerMask;
  pthread_sigmask(SIG_BLOCK, &set, &callerMask);
  thread_ = std::thread([this, set, onSignal = std::move(onSignal)] {
    while (true) {
      int signal = 0;
      if (sigwait(&set, &signal) != 0) continue;
      if (stopping_) return;
      onSignal(signal);
    }
  });
  pthread_sigmask(SIG_SETMASK, &callerMask, nullptr);
}

void TerminationSignalWatcher::Stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  pthread_kill(thread_.native_handle(), SIGTERM);  // taken by the watcher's own sigwait
  thread_.join();
}

}  // namespace mousecfg
