#pragma once
// The catalogue loader's log, res/file_error.txt: written from its start over whatever it holds,
// never created and never truncated, so a missing file means no log. Every line written is also
// kept, for the developer tools.
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/fs.h"

namespace mousecfg {

class CatalogueLog {
 public:
  explicit CatalogueLog(const fs::path& file);
  void Line(std::string_view text);
  // The lines that reached the file, in order.
  const std::vector<std::string>& Written() const { return written_; }

 private:
  std::fstream file_;
  std::vector<std::string> written_;
};

}  // namespace mousecfg
