#pragma once
// The control names each skin file must hold, read from a list of "SKIN NAME" lines (SKIN the file
// name of the skin, NAME a control name or an option group name). Blank lines and lines starting
// with '#' are skipped. Used by skin-check's --require.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dui/paint_manager.h"

namespace skin_check {

using RequiredNames = std::map<std::string, std::vector<std::string>>;  // skin file name -> names

// nullopt when the list cannot be read or holds a line that is not "SKIN NAME".
std::optional<RequiredNames> ReadRequiredNames(const std::string& listFile, std::string* error);

// The names of `required` that are neither a control nor an option group of the built skin.
std::vector<std::string> MissingNames(const std::vector<std::string>& required,
                                      const mousecfg::CPaintManagerUI& manager);

}  // namespace skin_check
