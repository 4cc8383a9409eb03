#pragma once
// Start at logon: an XDG autostart entry <folder>/<name>.desktop that starts the program by its
// full path, the folder being $XDG_CONFIG_HOME/autostart ($HOME/.config/autostart when that is
// unset or not absolute). The main window brings the entry in line with res/Set.ini at start-up,
// the settings window when the user changes it; both on the UI thread.
//
// A name that cannot be one file name (IsUsableFileName) is refused: nothing is touched, the
// result is 0 and the reason is logged.
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"

namespace mousecfg {

// 1 written, 0 failed. The entry starts the program with " -silent" when silent.
int WriteAutostartEntry(std::string_view name, const fs::path& programPath, bool silent);
// 1 removed, -1 there was no such entry, 0 failed.
int RemoveAutostartEntry(std::string_view name);

// The folder of the entries, in UserConfigHome(); nullopt when no home is known.
std::optional<fs::path> AutostartFolder();
// The entry's Exec value: the path in double quotes, quoted and escaped as the Desktop Entry
// format asks, then " -silent" when silent.
std::string AutostartExecValue(const fs::path& programPath, bool silent);

}  // namespace mousecfg
