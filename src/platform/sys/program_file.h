#pragma once
// The running program's own file, by its full path (what a start-at-logon entry starts), and its
// folder.
#include <filesystem>

namespace mousecfg {

// Empty when the system does not say.
std::filesystem::path RunningProgramFile();

// The folder that holds the running program's file; empty when the system does not say.
std::filesystem::path GetExeFolder();

}  // namespace mousecfg
