// The reliability program's entry: GoogleTest's flags, then the program's own options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/ini/ini.h"
#include "reliability_options.h"

namespace mousecfg::reliability {
namespace {
// Read by StressSeconds; main overwrites it before any test runs.
int stressSeconds = 3;
}  // namespace

int StressSeconds() { return stressSeconds; }

}  // namespace mousecfg::reliability

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  constexpr std::string_view kStressSeconds = "--stress-seconds=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Any remaining argument that is not --stress-seconds ends the program with status 2 before
    // any test runs.
    if (!argument.starts_with(kStressSeconds)) {
      std::fprintf(stderr, "unknown option %s (known: %s<seconds>)\n", argv[i], kStressSeconds.data());
      return 2;
    }
    // Values below 1 become 1, so the stress always runs at least one second.
    mousecfg::reliability::stressSeconds =
        std::max(1, mousecfg::ParseCInt(argument.substr(kStressSeconds.size())));
  }
  return RUN_ALL_TESTS();
}
