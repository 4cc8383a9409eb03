/*
 * Checks two clocks. A ManualClock's time moves only through Advance or, with auto-advance set, by
 * the length of each sleep, and it wakes each sleeping thread once time reaches that thread's
 * deadline. A RealClock only has to never go backwards. Each test calls WaitForSleepers before
 * Advance, so the sleeper is registered before time moves past its deadline.
 */
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace mousecfg {
namespace {

TEST(ManualClock, WakesASleepingThreadOnlyOnceTimeReachesItsDeadline) {
  ManualClock clock;
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    clock.SleepFor(Millis{80});
    woke = true;
  });
  clock.WaitForSleepers(1);
  clock.Advance(Millis{79});
  // The real 20 ms pause gives a wrongly woken sleeper time to set woke before the check, since 79
  // of 80 ms must not be enough.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(woke);
  EXPECT_EQ(clock.Sleepers(), 1);
  clock.Advance(Millis{1});
  sleeper.join();
  EXPECT_TRUE(woke);
  EXPECT_EQ(clock.Now(), Millis{80});
}

TEST(ManualClock, WakesSeveralSleepersInDeadlineOrder) {
  ManualClock clock(Millis{1000});
  std::atomic<int> order{0};
  int first = 0, second = 0;
  std::thread late([&] {
    clock.SleepFor(Millis{50});
    second = ++order;
  });
  std::thread early([&] {
    clock.SleepFor(Millis{30});
    first = ++order;
  });
  clock.WaitForSleepers(2);
  // Advancing 30 from 1000 reaches only early's deadline of 1030, though late started first; late
  // waits for 1050.
  clock.Advance(Millis{30});
  early.join();
  EXPECT_EQ(clock.Sleepers(), 1);
  clock.Advance(Millis{20});
  late.join();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(clock.Now(), Millis{1050});
}

TEST(ManualClock, AutoAdvanceMovesTimeBySleepLength) {
  ManualClock clock;
  clock.SetAutoAdvance(true);
  clock.SleepFor(Millis{30});
  clock.SleepFor(Millis{50});
  clock.SleepFor(Millis{0});
  EXPECT_EQ(clock.Now(), Millis{80});
}

TEST(WaitForStop, EndsAtOnceWhenStopIsAskedElseAtTheDeadline) {
  ManualClock clock;
  std::stop_source stop;
  bool stopped = false;
  std::thread waiter([&] { stopped = WaitForStop(clock, stop.get_token(), Millis{1000}); });
  clock.WaitForSleepers(1);
  stop.request_stop();
  waiter.join();
  EXPECT_TRUE(stopped);
  // The stop wakes the waiter without moving time, so Now stays 0 rather than reaching the 1000 ms
  // deadline.
  EXPECT_EQ(clock.Now(), Millis{0});

  clock.SetAutoAdvance(true);
  EXPECT_FALSE(WaitForStop(clock, std::stop_token{}, Millis{1000}));
  EXPECT_EQ(clock.Now(), Millis{1000});
}

TEST(RealClock, NeverGoesBackwards) {
  RealClock clock;
  const auto before = clock.Now();
  clock.SleepFor(Millis{2});
  EXPECT_GE(clock.Now() - before, Millis{2});
}

}  // namespace
}  // namespace mousecfg
