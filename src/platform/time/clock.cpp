#include "platform/time/clock.h"

#include <thread>

namespace mousecfg {

Millis RealClock::Now() const {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

void RealClock::SleepFor(Millis duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

Clock& SystemClock() {
  static RealClock clock;
  return clock;
}

Millis ManualClock::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void ManualClock::SleepFor(Millis duration) {
  std::unique_lock lock(mutex_);
  if (autoAdvance_) {
    if (duration.count() > 0) now_ += duration;
    changed_.notify_all();
    return;
  }
  const Millis deadline = now_ + duration;
  ++sleepers_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return now_ >= deadline; });
  --sleepers_;
  changed_.notify_all();
}

void ManualClock::Advance(Millis duration) {
  std::lock_guard lock(mutex_);
  if (duration.count() > 0) now_ += duration;
  changed_.notify_all();
}

void ManualClock::SetAutoAdvance(bool on) {
  std::lock_guard lock(mutex_);
  autoAdvance_ = on;
}

void ManualClock::WaitForSleepers(int count) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return sleepers_ >= count; });
}

int ManualClock::Sleepers() const {
  std::lock_guard lock(mutex_);
  return sleepers_;
}

}  // namespace mousecfg
