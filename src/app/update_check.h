#pragma once
// The update check and the updater's start, for the main window's WM_CheckUpdate: the update
// service is asked whether a newer package exists for the installed product and version
// (AutoUpdate/res/version/VersionInfo.json of the program folder), and the program folder's
// AutoUpdate/AutoUpdate.exe is started unless it runs already. UI thread; the query blocks it,
// bounded by the HTTP limits.
#include <string_view>

#include "platform/fs/fs.h"
#include "ui/version/update_services.h"

namespace mousecfg {

inline constexpr std::string_view kUpdaterProgram = "AutoUpdate/AutoUpdate.exe";
inline constexpr std::string_view kUpdaterProcessName = "AutoUpdate.exe";

// True when the service answers 200 with a JSON body whose "code" is 200 and whose "data"."total"
// is a number of 1 or more; false for anything else, also when VersionInfo.json is missing or
// lacks one of its three strings (then nothing is asked).
bool CheckForUpdate(const ProgramFolder& folder, const UpdateServices& services);

// The reply's body says there are newer packages.
bool UpdateReplySaysNewer(std::string_view body);

// Starts the updater by its full path unless a process named exactly "AutoUpdate.exe" runs (then
// nothing happens: its window is its own); also when the running processes cannot be listed.
// Failures are logged.
void LaunchUpdater(const ProgramFolder& folder, const UpdateServices& services);

}  // namespace mousecfg
