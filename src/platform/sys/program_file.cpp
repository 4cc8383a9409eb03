/*
 * Reads the /proc/self/exe symlink; on error the path is empty, and so is its parent_path.
 */
#include "platform/sys/program_file.h"

#include <system_error>

namespace mousecfg {

std::filesystem::path RunningProgramFile() {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : file;
}

std::filesystem::path GetExeFolder() { return RunningProgramFile().parent_path(); }

}  // namespace mousecfg
