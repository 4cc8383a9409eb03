#include "platform/debug/debug_output.h"

#include <cstdio>

namespace mousecfg {

void DebugOutput(std::string_view text) {
  std::fprintf(stderr, "mousecfg: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace mousecfg
