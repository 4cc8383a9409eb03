#pragma once
// The main window's loop as the device layer sees it, as a plain queue. The thread that makes
// it is the UI thread: its own sends and invokes run at once, other threads' wait for Pump.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "device/events/main_window_channel.h"
#include "platform/time/clock.h"

namespace mousecfg {

class FakeMainWindow final : public MainWindowChannel {
 public:
  struct Message {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    bool sent = false;
    std::shared_ptr<WindowMessagePayload> payload{};
    bool operator==(const Message& o) const {
      return message == o.message && wParam == o.wParam && lParam == o.lParam && sent == o.sent;
    }
  };

  void Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
            std::unique_ptr<WindowMessagePayload> payload) override {
    std::lock_guard lock(mutex_);
    pending_.push_back({{message, wParam, lParam, false, std::move(payload)}, nullptr, 0});
  }

  std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                     std::stop_token stop) override {
    std::unique_lock lock(mutex_);
    if (std::this_thread::get_id() == ui_) {
      handled_.push_back({message, wParam, lParam, true, nullptr});
      return 0;
    }
    const int id = ++lastId_;
    pending_.push_back({{message, wParam, lParam, true, nullptr}, nullptr, id});
    changed_.wait(lock, stop, [&] { return done_ >= id; });
    return 0;
  }

  bool Invoke(std::function<void()> fn, std::stop_token stop) override {
    if (std::this_thread::get_id() == ui_) {
      fn();
      return true;
    }
    std::unique_lock lock(mutex_);
    const int id = ++lastId_;
    pending_.push_back({{}, std::move(fn), id});
    if (changed_.wait(lock, stop, [&] { return done_ >= id; })) return true;
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->id == id) {
        pending_.erase(it);
        return false;
      }
    }
    changed_.wait(lock, [&] { return done_ >= id; });  // taken already: it finishes soon
    return true;
  }

  // Handles everything queued, in order. Returns how many items it handled.
  int Pump() {
    int count = 0;
    for (;;) {
      Item item;
      {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return count;
        item = std::move(pending_.front());
        pending_.pop_front();
      }
      if (item.fn) item.fn();
      std::lock_guard lock(mutex_);
      if (!item.fn) handled_.push_back(std::move(item.message));
      if (item.id != 0) done_ = item.id;
      changed_.notify_all();
      ++count;
    }
  }

  // Pumps until done() holds; false after ten seconds of real time.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
      Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  std::vector<Message> Handled() const {
    std::lock_guard lock(mutex_);
    return handled_;
  }
  size_t HandledCount() const {
    std::lock_guard lock(mutex_);
    return handled_.size();
  }
  // The handled messages, forgotten here (a long run keeps none).
  std::vector<Message> TakeHandled() {
    std::lock_guard lock(mutex_);
    return std::exchange(handled_, {});
  }

 private:
  struct Item {
    Message message;
    std::function<void()> fn;
    int id = 0;  // non-zero: someone waits for it
  };

  const std::thread::id ui_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<Item> pending_;
  std::vector<Message> handled_;
  int lastId_ = 0;
  int done_ = 0;
};

// Moves a manual clock forward in small steps while it lives, so that threads sleeping on it
// make progress while the test waits for them.
class ClockTicker {
 public:
  explicit ClockTicker(ManualClock& clock)
      : thread_([&clock](std::stop_token stop) {
          while (!stop.stop_requested()) {
            clock.Advance(Millis{1});
            std::this_thread::sleep_for(std::chrono::microseconds(100));
          }
        }) {}

 private:
  std::jthread thread_;
};

}  // namespace mousecfg
