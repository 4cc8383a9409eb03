#pragma once
// The running program's own file, by its full path (what a start-at-logon entry starts).
#include <filesystem>

namespace mousecfg {

// Empty when the system does not say.
std::filesystem::path RunningProgramFile();

}  // namespace mousecfg
