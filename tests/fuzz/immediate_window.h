#pragma once
// A main window for the fuzz targets that handles every message at once: posts and sends are
// dropped, invokes run on the caller's thread.
#include <functional>
#include <memory>

#include "device/events/main_window_channel.h"

namespace mousecfg::fuzz {

class ImmediateWindow final : public MainWindowChannel {
 public:
  void Post(unsigned, std::uintptr_t, std::intptr_t, std::unique_ptr<WindowMessagePayload>) override {}
  std::intptr_t Send(unsigned, std::uintptr_t, std::intptr_t, std::stop_token) override { return 0; }
  bool Invoke(std::function<void()> fn, std::stop_token) override {
    fn();
    return true;
  }
};

}  // namespace mousecfg::fuzz
