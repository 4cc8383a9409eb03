#include "platform/log/debug_output.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace mousecfg {

void DebugOutput(std::string_view text) {
  static std::mutex lock;
  std::string line = "mousecfg: ";
  line.append(text);
  line.push_back('\n');
  const std::lock_guard<std::mutex> guard(lock);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace mousecfg
