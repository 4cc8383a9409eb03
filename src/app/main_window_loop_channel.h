#pragma once
// MainWindowChannel on the UI thread's message loop: posts go to the main window as window
// messages (a payload travels owned by the message), sends and invokes from other threads run as
// loop tasks while the caller waits. A waiting caller gives up when its stop token is requested
// before the UI thread took its call, and every caller is released once the channel is stopped
// (the program ends), so joining a device thread never waits for the UI thread that joins it.
//
// Made and stopped by the main window on the UI thread; used from any thread.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "device/events/main_window_channel.h"
#include "platform/dui/message_loop.h"

namespace mousecfg {

// The payload of a posted message, as the main window reads it (CWindowWnd::MessagePayload).
using ChannelPayload = std::shared_ptr<WindowMessagePayload>;

class MainWindowLoopChannel final : public MainWindowChannel {
 public:
  explicit MainWindowLoopChannel(MessageLoop& loop);

  // The receiver of posts and sends; set once the main window exists.
  void SetWindow(WindowHandle window) { window_ = window; }

  void Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
            std::unique_ptr<WindowMessagePayload> payload = nullptr) override;
  std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                     std::stop_token stop = {}) override;
  bool Invoke(std::function<void()> fn, std::stop_token stop = {}) override;

  // Releases every waiting caller; later sends and invokes from other threads return at once.
  void Stop();

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool stopped = false;
  };
  struct Call {
    std::function<void()> fn;
    bool taken = false;
    bool done = false;
    bool cancelled = false;
  };
  // Runs fn on the UI thread and waits; false when it did not run and never will.
  bool RunOnLoop(std::function<void()> fn, std::stop_token stop);

  MessageLoop& loop_;
  std::atomic<WindowHandle> window_{kNoWindow};
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace mousecfg
