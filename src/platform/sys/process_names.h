#pragma once
// The names of the running processes, as the system gives them in /proc/<pid>/comm (the program
// file's name, cut to 15 bytes). Any thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/fs.h"

namespace mousecfg {

// One name per process folder of proc that gives one; nothing when proc cannot be read.
std::optional<std::vector<std::string>> RunningProcessNames(const fs::path& proc = "/proc");

}  // namespace mousecfg
