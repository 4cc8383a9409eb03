#pragma once
// Saving a file piece by piece: the pieces go through a buffer into a temporary file beside the
// target, which is renamed over it once whole (as AtomicWriteFile does), so a failed save never
// loses the previous content and no caller needs the whole text in memory at once.
#include <functional>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"

namespace mousecfg {

class FileSink {
 public:
  virtual ~FileSink() = default;
  virtual void Write(std::string_view piece) = 0;
};

// Gathers the pieces in memory, for a text wanted whole.
class StringSink final : public FileSink {
 public:
  void Write(std::string_view piece) override { text += piece; }
  std::string text;
};

// Writes what produce gives to path atomically. False, with path as it was, when a piece could not
// be written or produce threw.
bool AtomicWriteFileFrom(const fs::path& path, const std::function<void(FileSink&)>& produce);

}  // namespace mousecfg
