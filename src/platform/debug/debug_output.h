#pragma once
// Diagnostics meant for a developer only (what a debugger window would show). They go to the
// standard error stream while enabled; nothing in the program reads them back. The program
// enables them only with MOUSECFG_LOG=debug, so that its error stream holds what the user is
// told; tests and tools keep them on.
#include <string_view>

namespace mousecfg {

void DebugOutput(std::string_view text);

// Whether DebugOutput writes anything from now on (on until the program says otherwise).
void EnableDebugOutput(bool enabled);

}  // namespace mousecfg
