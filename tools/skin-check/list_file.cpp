/*
 * Reads a list file into trimmed, numbered lines, dropping blank lines and '#' comments.
 */
#include "list_file.h"

#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace skin_check {

std::optional<ListLines> ReadListLines(const std::string& listFile, std::string* error) {
  const std::optional<std::string> text = mousecfg::ReadWholeFile(listFile);
  if (!text) {
    *error = "cannot read " + listFile;
    return std::nullopt;
  }
  ListLines lines;
  int lineNumber = 0;
  for (const std::string& raw : mousecfg::SplitString(*text, "\n")) {
    // Counted before skipping, so numbers match the file's own lines.
    ++lineNumber;
    std::string line = mousecfg::Trim(raw);
    // Tested after trimming, so an indented '#' line is a comment too.
    if (!line.empty() && line[0] != '#') lines.emplace_back(lineNumber, std::move(line));
  }
  return lines;
}

}  // namespace skin_check
