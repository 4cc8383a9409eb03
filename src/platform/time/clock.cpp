/*
 * Implements the real clock with the C++ library's steady and system clocks and the kernel's
 * monotonic sleep, the base Clock's polling fallbacks, and the virtual test clock. A WakeSignal
 * holds one pending notification under its own mutex, and each successful WaitUntil consumes it.
 * ManualClock keeps virtual time, a sleeper count and the signals now waiting on it under one
 * mutex. Advance moves time and marks every registered signal with timeMoved_, so its waiter
 * rechecks its deadline. Locks are always taken as the clock's mutex first, then a signal's.
 */
#include "platform/time/clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

namespace mousecfg {

Millis RealClock::Now() const {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

namespace {

// The kernel may let a sleeping thread's timer run late by its "slack" (50 us by default) to group
// wake-ups. The protocol's delays are many and back to back, so each thread that waits here asks
// for the least slack once.
void UseFineTimerSlack() {
  // The thread_local initialiser runs once per thread; a failed prctl is ignored and only leaves
  // the default slack.
  thread_local const bool fine = ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)fine;
}

}  // namespace

Millis RealClock::UtcTimeOfDay() const {
  const auto sinceEpoch =
      std::chrono::duration_cast<Millis>(std::chrono::system_clock::now().time_since_epoch());
  // Example: 90,000,000 ms since the epoch is one day plus 3,600,000 ms, which gives 01:00 UTC.
  return sinceEpoch % kOneDay;
}

FineTime RealClock::FineNow() const { return std::chrono::steady_clock::now().time_since_epoch(); }

void RealClock::SleepFor(Millis duration) {
  // A zero or negative duration returns at once, without setting the timer slack.
  if (duration.count() > 0) SleepUntil(FineNow() + duration);
}

void RealClock::SleepUntil(FineTime deadline) {
  UseFineTimerSlack();
  // Until a deadline on the steady clock (CLOCK_MONOTONIC), so a signal that interrupts the sleep
  // neither shortens nor lengthens it.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(deadline);
  // The deadline is split into whole seconds and a nanosecond remainder; for example, 2.5 s
  // becomes {2, 500000000}.
  const timespec until{static_cast<time_t>(seconds.count()),
                       static_cast<long>(std::chrono::nanoseconds(deadline - seconds).count())};
  // clock_nanosleep returns its error number rather than setting errno. Only EINTR retries, and
  // because the deadline is absolute a retry does not extend the sleep; any other error ends the
  // wait.
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void Clock::SleepUntil(FineTime deadline) {
  const FineTime left = deadline - FineNow();
  // Rounding up means a clock with only millisecond sleeps never wakes early; for example, 1.2 ms
  // left sleeps 2 ms.
  if (left.count() > 0) SleepFor(std::chrono::ceil<Millis>(left));
}

void WakeSignal::Notify() {
  std::lock_guard lock(mutex_);
  // The flag stays set when nobody waits, so the next WaitUntil returns true at once.
  notified_ = true;
  cv_.notify_all();
}

bool Clock::WaitUntil(WakeSignal& signal, std::optional<Millis> deadline) {
  std::unique_lock lock(signal.mutex_);
  while (!signal.notified_) {
    // A notification that is already pending wins even after the deadline has passed, because the
    // loop body is then never entered.
    if (deadline && Now() >= *deadline) return false;
    signal.cv_.wait_for(lock, Millis{1});
  }
  signal.notified_ = false;
  return true;
}

bool RealClock::WaitUntil(WakeSignal& signal, std::optional<Millis> deadline) {
  UseFineTimerSlack();
  std::unique_lock lock(signal.mutex_);
  if (!deadline) {
    signal.cv_.wait(lock, [&] { return signal.notified_; });
  } else {
    // Now() counts milliseconds from the steady clock's epoch, so the deadline maps back onto a
    // steady_clock time point.
    const auto until = std::chrono::steady_clock::time_point(*deadline);
    // With a predicate, wait_until returns false only when the deadline passes while the flag is
    // still unset.
    if (!signal.cv_.wait_until(lock, until, [&] { return signal.notified_; })) return false;
  }
  signal.notified_ = false;
  return true;
}

Clock& SystemClock() {
  static RealClock clock;
  return clock;
}

bool WaitForStop(Clock& clock, std::stop_token stop, std::optional<Millis> deadline) {
  WakeSignal stopped;
  std::stop_callback wakeOnStop(stop, [&stopped] { stopped.Notify(); });
  return clock.WaitUntil(stopped, deadline);
}

Millis ManualClock::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void ManualClock::SleepFor(Millis duration) {
  std::unique_lock lock(mutex_);
  // In auto-advance mode nothing blocks; a negative duration leaves time where it is.
  if (autoAdvance_) {
    if (duration.count() > 0) now_ += duration;
    changed_.notify_all();
    return;
  }
  const Millis deadline = now_ + duration;
  // A blocked sleep is counted so that WaitForSleepers can see it. Example: with now_ 100,
  // SleepFor(50) waits until Advance brings now_ to 150.
  ++sleepers_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return now_ >= deadline; });
  --sleepers_;
  changed_.notify_all();
}

bool ManualClock::WaitUntil(WakeSignal& signal, std::optional<Millis> deadline) {
  {
    std::lock_guard lock(mutex_);
    // In auto-advance mode a wait with a deadline never blocks: a pending notification returns
    // true, otherwise time jumps to the deadline (never backwards) and the wait returns false.
    if (autoAdvance_ && deadline) {
      std::lock_guard signalLock(signal.mutex_);
      if (signal.notified_) {
        signal.notified_ = false;
        return true;
      }
      if (*deadline > now_) now_ = *deadline;
      changed_.notify_all();
      return false;
    }
    // Registration lets Advance wake this signal. A wait without a deadline is not counted as a
    // sleeper, so WaitForSleepers ignores it.
    waiters_.push_back(&signal);
    if (deadline) ++sleepers_;
    changed_.notify_all();
  }
  bool notified = false;
  while (true) {
    // Never hold the signal's lock while taking the clock's (Advance takes them the other way).
    {
      std::lock_guard lock(mutex_);
      if (deadline && now_ >= *deadline) break;
    }
    std::unique_lock signalLock(signal.mutex_);
    // timeMoved_ stays set until it is consumed here, so an Advance that lands between the
    // deadline check and this wait is not lost.
    signal.cv_.wait(signalLock, [&] { return signal.notified_ || signal.timeMoved_; });
    signal.timeMoved_ = false;
    if (signal.notified_) {
      signal.notified_ = false;
      notified = true;
      break;
    }
  }
  std::lock_guard lock(mutex_);
  // The signal was pushed in the first block, so find always locates it; only that one entry is
  // erased.
  waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &signal));
  if (deadline) --sleepers_;
  changed_.notify_all();
  return notified;
}

void ManualClock::Advance(Millis duration) {
  std::lock_guard lock(mutex_);
  // changed_ wakes the SleepFor sleepers; the loop below wakes the WaitUntil waiters.
  if (duration.count() > 0) now_ += duration;
  changed_.notify_all();
  for (WakeSignal* waiter : waiters_) {
    std::lock_guard signalLock(waiter->mutex_);
    waiter->timeMoved_ = true;
    waiter->cv_.notify_all();
  }
}

void ManualClock::SetAutoAdvance(bool on) {
  std::lock_guard lock(mutex_);
  autoAdvance_ = on;
}

void ManualClock::WaitForSleepers(int count) {
  std::unique_lock lock(mutex_);
  // The count only rises as threads start sleeping, so a test can wait here until its worker
  // threads are parked.
  changed_.wait(lock, [&] { return sleepers_ >= count; });
}

int ManualClock::Sleepers() const {
  std::lock_guard lock(mutex_);
  return sleepers_;
}

}  // namespace mousecfg
