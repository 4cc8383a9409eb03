#pragma once
// Names that become one file name of ours (lock and socket files of the single-instance guard, an
// autostart entry): not empty, not "." or "..", no '/' and no control character.
#include <string_view>

namespace mousecfg {

bool IsUsableFileName(std::string_view name);

}  // namespace mousecfg
