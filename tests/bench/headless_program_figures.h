#pragma once
// The figures of the whole program without windows (build-bench/mousecfg with
// MOUSECFG_UI=headless, run from a copy beside its resource tree): how long it takes from its
// spawn to its "ready" line and how much memory it held at most, and how often its threads wake
// while nothing happens, in three states: the simulated mouse present, the simulated mouse gone
// without a removal notice, and no mouse at all.
#include <string>

#include "bench/figure_lines.h"

namespace mousecfg::bench {

// startup (median of 5 starts, one when smoke) and peak_rss (of the same starts, as wait4 gives
// it after SIGTERM).
void MeasureStartFigures(FigureLines& lines, bool smoke);
// wakeups_present, wakeups_vanished and wakeups_none: the voluntary and involuntary context
// switches of every thread, per second, counted over 10 s (1 s when smoke) after "ready" and as
// long again to settle.
void MeasureIdleWakeups(FigureLines& lines, bool smoke);

}  // namespace mousecfg::bench
