#pragma once
// Pumps a message loop until a condition holds, in real time: for conditions that other threads
// (device writes, device threads) change without a message to the loop.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/dui/message_loop.h"

namespace mousecfg {

// False when done() still does not hold after ten seconds.
inline bool PumpUntil(MessageLoop& loop, const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < limit) {
    loop.PumpPending();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace mousecfg
