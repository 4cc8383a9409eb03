#include "platform/debug/debug_output.h"

#include <cstdio>
#include <mutex>

namespace mousecfg {

void DebugOutput(std::string_view text) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
}

}  // namespace mousecfg
