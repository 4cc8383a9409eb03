#pragma once
// Writes an archive whose items carry the traditional ZIP encryption. The items are encrypted
// here and handed to minizip raw, so minizip never sees the password.
#include <string>
#include <vector>

#include "platform/fs/fs.h"

namespace mousecfg {

struct ZipWriterItem {
  std::string name;  // stored name, '/' between folders
  std::string data;
  bool deflate = true;  // false: stored as it is
};

// Replaces `archive`. Returns false when any step fails (the file may then be incomplete).
bool WriteEncryptedZip(const fs::path& archive, const std::vector<ZipWriterItem>& items,
                       const std::string& password);

}  // namespace mousecfg
