#pragma once
// The lines of a list file that skin-check reads: trimmed, blank lines and lines starting with '#'
// left out, each with its line number (from 1) for messages.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skin_check {

using ListLines = std::vector<std::pair<int, std::string>>;

// nullopt, with the reason in error, when the file cannot be read.
std::optional<ListLines> ReadListLines(const std::string& listFile, std::string* error);

}  // namespace skin_check
