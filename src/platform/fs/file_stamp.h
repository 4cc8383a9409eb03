#pragma once
// What tells one content of a file from another without reading it: which file it is, its size and
// the times it was last written and changed. Every save of ours replaces the file (a new one is
// renamed over it), so a saved file never keeps its stamp; only an edit in place that keeps the
// size within one tick of the file system's clock could, which no writer of ours does.
#include <cstdint>
#include <optional>

#include "platform/fs/fs.h"

namespace mousecfg {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a reader of path opens (the user's copy of a user data file, as
// ReadWholeFile takes it); nullopt when there is none.
std::optional<FileStamp> StampOfFile(const fs::path& path);

}  // namespace mousecfg
