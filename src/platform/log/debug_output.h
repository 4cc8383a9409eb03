#pragma once
// Diagnostics for the developer (what a debugger's output window would show): loaders report
// here why a file was not read, and nothing else sees it.
#include <string_view>

namespace mousecfg {

// One line on the standard error stream; safe from any thread.
void DebugOutput(std::string_view text);

}  // namespace mousecfg
