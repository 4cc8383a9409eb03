#include "platform/fs/file_stamp.h"

#include <sys/stat.h>

#include "platform/fs/user_data.h"

namespace mousecfg {
namespace {

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::optional<FileStamp> StampOfFile(const fs::path& path) {
  struct stat status {};
  if (::stat(UserDataReadPath(path).c_str(), &status) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                   static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim),
                   Nanoseconds(status.st_ctim)};
}

}  // namespace mousecfg
