#pragma once
#include <optional>
#include <string>

namespace mousecfg {

// The value of an environment variable; nullopt when it is not set or empty.
std::optional<std::string> EnvironmentValue(const char* name);

}  // namespace mousecfg
