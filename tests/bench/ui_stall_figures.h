#pragma once
// How long the UI thread is held by one message: the longest single dispatch of the drawn program
// on the simulated mouse (it measures them when MOUSECFG_MEASURE_DISPATCH is set and prints the
// longest at "ready" and at its end), beside one 60 Hz frame, in three spans: its start up to
// "ready" (ui_stall_start), 30 s left alone once its settings are on the mouse, status polls
// included (ui_stall_idle), and a full write started by the apply button (ui_stall_write). Needs a
// display; smoke runs each span once, short.
#include "bench/figure_lines.h"

namespace mousecfg::bench {

void MeasureUiStalls(FigureLines& lines, bool smoke);

}  // namespace mousecfg::bench
