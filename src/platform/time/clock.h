#pragma once
// Every wait of the program (protocol delays, poll periods, timers, retries) goes through a
// Clock, so tests can run in virtual time.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace mousecfg {

using Millis = std::chrono::milliseconds;
// A time on the clock's finest scale, for waits that follow one another back to back.
using FineTime = std::chrono::nanoseconds;

// Wakes a thread blocked in Clock::WaitUntil (a message loop waiting for its next message or
// timer). A Notify while nobody waits is kept for the next wait.
class WakeSignal {
 public:
  void Notify();

 private:
  friend class Clock;
  friend class RealClock;
  friend class ManualClock;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool notified_ = false;
  bool timeMoved_ = false;  // set by ManualClock::Advance
};

inline constexpr Millis kOneDay{24 * 3600 * 1000};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, never going backwards.
  virtual Millis Now() const = 0;
  virtual void SleepFor(Millis duration) = 0;
  // Now() on the clock's finest scale (the default has none finer than Now()).
  virtual FineTime FineNow() const { return Now(); }
  // Sleeps until FineNow() reaches deadline (at once when it has).
  virtual void SleepUntil(FineTime deadline);
  // Blocks until signal is notified (true, the notification is consumed) or, with a deadline,
  // until Now() reaches it (false). The default looks at Now() every millisecond of real time;
  // RealClock and ManualClock wait exactly.
  virtual bool WaitUntil(WakeSignal& signal, std::optional<Millis> deadline);
  // The universal time of day in milliseconds since midnight (0 .. one day - 1). The default is
  // Now() modulo one day: on a ManualClock started at 23:59, midnight passes a minute later.
  virtual Millis UtcTimeOfDay() const { return Now() % kOneDay; }
};

// Steady real time.
class RealClock final : public Clock {
 public:
  Millis Now() const override;
  void SleepFor(Millis duration) override;
  FineTime FineNow() const override;
  void SleepUntil(FineTime deadline) override;
  bool WaitUntil(WakeSignal& signal, std::optional<Millis> deadline) override;
  // From the system clock, which may jump (it is the wall clock, not the steady one).
  Millis UtcTimeOfDay() const override;
};

// The process-wide real clock, for code that is handed no other.
Clock& SystemClock();

// Blocks until stop is requested (true) or, with a deadline, until clock reaches it (false): a
// thread with nothing to do until then waits here without waking.
bool WaitForStop(Clock& clock, std::stop_token stop, std::optional<Millis> deadline);

// Virtual time for tests. Time moves only through Advance (or, in auto-advance mode, through a
// sleep itself). Sleepers on any thread wake once time has reached their deadline.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(Millis start = Millis{0}) : now_(start) {}

  Millis Now() const override;
  void SleepFor(Millis duration) override;
  // A wait with a deadline counts as a sleeper; in auto-advance mode it moves time to the
  // deadline at once unless the signal is already set.
  bool WaitUntil(WakeSignal& signal, std::optional<Millis> deadline) override;
  // Moves time forward and wakes every sleeper whose deadline has been reached.
  void Advance(Millis duration);
  // In auto-advance mode a sleep moves time by its own length at once and returns.
  void SetAutoAdvance(bool on);
  // Blocks (in real time) until at least count threads sleep on this clock.
  void WaitForSleepers(int count);
  int Sleepers() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Millis now_;
  int sleepers_ = 0;
  bool autoAdvance_ = false;
  std::vector<WakeSignal*> waiters_;
};

}  // namespace mousecfg
