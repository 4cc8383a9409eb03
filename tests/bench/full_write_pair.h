#pragma once
// full_write: the apply worker's full write of the sample device's current profile to the
// simulated mouse on the cable, on the real clock, beside the same run on a manual clock whose
// virtual time is the sum of the protocol's fixed delays. The ratio is what the run costs beyond
// its own waits.
#include "bench/side_by_side.h"

namespace mousecfg::bench {

void RegisterFullWrite(SideBySide& pairs);

}  // namespace mousecfg::bench
