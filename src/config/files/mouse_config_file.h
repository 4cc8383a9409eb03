#pragma once
// The files of a device folder's Config folder and the document keys of MouseConfig.json.
#include <filesystem>
#include <string_view>

namespace mousecfg {

inline constexpr const char* kMouseConfigFileName = "MouseConfig.json";
inline constexpr const char* kResetMouseConfigFileName = "ResetMouseConfig.json";

// deviceFolder/Config/<fileName>; an existing file whose name differs only in case is used.
std::filesystem::path DeviceConfigFile(const std::filesystem::path& deviceFolder, std::string_view fileName);

}  // namespace mousecfg
