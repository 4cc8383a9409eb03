#pragma once
// Starting another program by an argument vector: argv[0] is looked up on $PATH and the words go
// to the program as they are, never through a shell, so no text can turn into a command line.
// The child starts with an empty signal mask (the program blocks SIGINT and SIGTERM for its own
// ending, and a child would inherit that) and with those signals and SIGPIPE at their defaults.
// A small thread waits for the child's exit so that no zombie stays behind; it touches nothing
// but the child's process id and ends with the child (or with the process). Any thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/fs.h"

namespace mousecfg {

// True when the program was found and started; false (the reason logged) otherwise, also for an
// empty vector.
bool StartProgram(const std::vector<std::string>& argv);

// How a part of the program starts others: StartProgram, or a recorder in tests.
using ProgramStarter = std::function<bool(const std::vector<std::string>& argv)>;

// The executable file `name` in the first folder of $PATH that holds one (empty entries are
// skipped); nullopt when none does, $PATH is unset, or the name holds a '/'.
std::optional<fs::path> FindProgramOnPath(std::string_view name);

}  // namespace mousecfg
