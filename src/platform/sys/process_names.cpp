/*
 * Walks the process folder: only entries whose names are all digits count, and each comm file
 * gives a name, its trailing newline removed.
 */
#include "platform/sys/process_names.h"

#include <algorithm>

namespace mousecfg {

std::optional<std::vector<std::string>> RunningProcessNames(const fs::path& proc) {
  std::error_code ec;
  fs::directory_iterator it(proc, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  // increment(ec) sets ec instead of throwing; the check after the loop turns an error mid-walk
  // into nullopt, not a partial list.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    std::optional<std::string> name = ReadWholeFile(it->path() / "comm");
    if (!name) continue;  // the process ended meanwhile
    if (!name->empty() && name->back() == '\n') name->pop_back();
    names.push_back(std::move(*name));
  }
  if (ec) return std::nullopt;
  return names;
}

}  // namespace mousecfg
