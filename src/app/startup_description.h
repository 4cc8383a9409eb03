#pragma once
// The start-up description: the sample device's DeviceFeature.ini, read before any device is
// known. [Init] "MutexName" names the instance (guard files, window class and first title);
// [Config] "ResPath" is the skin folder below the program folder, "PreResPath1" and
// "PreResPath2" the two skin folders the skin toggle switches between. Read on the UI thread.
#include <string>
#include <string_view>

#include "platform/fs/fs.h"

namespace mousecfg {

inline constexpr const char* kStartupDescriptionFile = "res/MouseVanta/MouseA/Config/DeviceFeature.ini";
// The instance name when "MutexName" cannot name our files.
inline constexpr const char* kFallbackInstanceName = "mousecfg";

inline constexpr std::string_view kInitSection = "Init";
inline constexpr std::string_view kMutexNameKey = "MutexName";
inline constexpr std::string_view kConfigSection = "Config";
inline constexpr std::string_view kResPathKey = "ResPath";
inline constexpr std::string_view kPreResPath1Key = "PreResPath1";
inline constexpr std::string_view kPreResPath2Key = "PreResPath2";

fs::path StartupDescriptionPath(const ProgramFolder& folder);
// [Init] "MutexName"; "mousecfg" (logged) when it is empty, "." or "..", or holds '/' or a control
// character.
std::string ReadInstanceName(const fs::path& description);
// Whether a folder named in a file is absolute or climbs out of the program folder ("..").
bool LeavesProgramFolder(std::string_view folder);
// [Config] "ResPath" with '/' as separator; empty (the program folder itself) when missing, and
// (logged) when it is absolute or climbs out of the program folder.
std::string ReadSkinFolder(const fs::path& description);

}  // namespace mousecfg
