#include "platform/debug/debug_output.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace mousecfg {
namespace {

std::atomic<bool> debugOutputEnabled{true};

}  // namespace

void DebugOutput(std::string_view text) {
  if (!debugOutputEnabled.load(std::memory_order_relaxed)) return;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
}

void EnableDebugOutput(bool enabled) { debugOutputEnabled.store(enabled, std::memory_order_relaxed); }

}  // namespace mousecfg
