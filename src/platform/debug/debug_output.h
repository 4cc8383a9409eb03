#pragma once
// Diagnostics meant for a developer only (what a debugger window would show). They go to the
// standard error stream; nothing in the program reads them back.
#include <string_view>

namespace mousecfg {

void DebugOutput(std::string_view text);

}  // namespace mousecfg
