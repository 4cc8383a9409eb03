#pragma once
// Writes an archive whose items carry the traditional ZIP encryption. The items are encrypted
// here and handed to minizip raw, so minizip never sees the password.
#include <optional>
#include <string>
#include <vector>

#include "device/catalogue/zip_cipher.h"
#include "platform/fs/fs.h"

namespace mousecfg {

struct ZipWriterItem {
  std::string name;  // stored name, '/' between folders
  std::string data;
  bool deflate = true;  // false: stored as it is
};

using ZipHeaderSalt = std::array<uint8_t, kZipCipherHeaderSize - 1>;

// Replaces `archive`. Returns false when any step fails (the file may then be incomplete).
// Each item's encryption header is salted at random unless `salt` is given: a wrong password
// passes the header's one check byte for 1 salt in 256, so tests that open an archive with a
// wrong password fix the salt to get the same answer every run.
bool WriteEncryptedZip(const fs::path& archive, const std::vector<ZipWriterItem>& items,
                       const std::string& password, const std::optional<ZipHeaderSalt>& salt = std::nullopt);

}  // namespace mousecfg
