#pragma once
// Options of the reliability program beyond GoogleTest's own, read from its command line by its
// main before any test runs: --stress-seconds=N, how long the hub stress runs (3 s unless given;
// make tsan gives 30).
namespace mousecfg::reliability {

int StressSeconds();

}  // namespace mousecfg::reliability
