#pragma once
// Diagnostics meant for a developer, not the user (what a debugger would show): one line on
// standard error.
#include <string_view>

namespace mousecfg {

void DebugOutput(std::string_view text);

}  // namespace mousecfg
