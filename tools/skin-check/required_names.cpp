/*
 * Reads "SKIN NAME" lines into a map from skin file name to required names, and checks a built
 * skin against them.
 */
#include "required_names.h"

#include <sstream>

#include "list_file.h"

namespace skin_check {

std::optional<RequiredNames> ReadRequiredNames(const std::string& listFile, std::string* error) {
  const std::optional<ListLines> lines = ReadListLines(listFile, error);
  if (!lines) return std::nullopt;
  RequiredNames names;
  for (const auto& [lineNumber, line] : *lines) {
    std::istringstream words(line);
    std::string skin, name, extra;
    // Exactly two words: fewer, or any third word, fails the whole list with the line number.
    if (!(words >> skin >> name) || (words >> extra)) {
      *error = listFile + ":" + std::to_string(lineNumber) + ": expected \"SKIN NAME\"";
      return std::nullopt;
    }
    // Names keep their list order, and duplicates are kept.
    names[skin].push_back(name);
  }
  return names;
}

std::vector<std::string> MissingNames(const std::vector<std::string>& required,
                                      const mousecfg::CPaintManagerUI& manager) {
  std::vector<std::string> missing;
  for (const std::string& name : required)
    if (!manager.FindControl(name) && manager.GetOptionGroup(name).empty()) missing.push_back(name);
  return missing;
}

}  // namespace skin_check
