#pragma once
// The figures of the drawn program (build-bench/mousecfg with the simulated mouse, run from a copy
// beside its resource tree so that its saves stay there): how long a start takes until the first
// picture is on the screen, and how often the idle UI thread wakes. Both need a display (make bench
// runs under xvfb-run -a). Used by mousecfg-bench's main, one figure at a time.
#include <optional>
#include <string>

namespace mousecfg::bench {

// A figure of the whole program: its value, or why it was not measured (skipped: it cannot be
// here; error: the program failed).
struct ProgramFigure {
  std::optional<double> value;
  std::string skipped;
  std::string error;
};

// Milliseconds from the program's start to its first presented frame; the median of 5 starts
// (one when smoke). device: MOUSECFG_DEVICE ("sim"), nullopt for the real mice (none attached
// here: the start that finds no mouse).
ProgramFigure FirstFrameMs(bool smoke, std::optional<std::string> device);
// The most memory the drawn program on the simulated mouse had resident at once, in MB: started,
// left to draw and to write the mouse's settings (12 s; 1 s when smoke), then ended by SIGTERM.
// Measured while this process is small, as a program spawned from it counts its memory as its own.
ProgramFigure PeakRssDrawnMb(bool smoke);
// Wake-ups per second of the idle UI thread, as the kernel counts them (the thread's voluntary
// switches): counted over 10 s once 10 s have passed since the program was ready and had drawn its
// first frame (1 s and 1 s when smoke).
ProgramFigure IdleWakeupsPerSecond(bool smoke);

}  // namespace mousecfg::bench
