#pragma once
// Reads an archive whose items may carry the traditional ZIP encryption and extracts them under a
// folder. Items are taken raw through minizip; this class decrypts, inflates and checks them.
// Unsafe items are refused: names that are absolute, carry a drive letter or a ".." segment
// ('\' counts as '/'), symbolic links, and items beyond the size limits.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"

namespace mousecfg {

// Error codes beside minizip's own (UNZ_ERRNO -1, UNZ_BADZIPFILE -103, UNZ_CRCERROR -105, ...)
// and zlib's (Z_DATA_ERROR -3, ...), which come through unchanged.
inline constexpr int kZipUnsafeName = -200;
inline constexpr int kZipSymbolicLink = -201;
inline constexpr int kZipTooLarge = -202;
inline constexpr int kZipWrongPassword = -203;
inline constexpr int kZipUnsupportedMethod = -204;

struct ZipExtractionLimits {
  uint64_t perItem = 32u << 20;
  uint64_t total = 128u << 20;
};

struct ZipItemResult {
  int code = 0;         // 0 extracted, else one of the codes above
  int systemError = 0;  // errno of a failed file operation, else 0
  std::string name;     // the item's stored name
};

class ZipReader {
 public:
  explicit ZipReader(ZipExtractionLimits limits = {}) : limits_(limits) {}
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // 0 when the archive is open; UNZ_ERRNO when the file is missing, UNZ_BADZIPFILE otherwise.
  int Open(const fs::path& archive);
  // 0 and the number of items, or an error code.
  int ItemCount(uint64_t& count);
  // Extracts item `index` to folder / its stored name; folders are created, a file is replaced. A
  // file already extracted into the user's folder after the archive last changed is kept as it is.
  ZipItemResult ExtractItem(uint64_t index, const fs::path& folder, std::string_view password);
  void Close();

 private:
  int GoTo(uint64_t index);

  ZipExtractionLimits limits_;
  void* file_ = nullptr;  // unzFile
  uint64_t current_ = 0;
  uint64_t extractedTotal_ = 0;
  fs::file_time_type archiveTime_{};
};

// True when the stored name stays inside the extraction folder (see above).
bool IsSafeZipItemName(std::string_view name);

}  // namespace mousecfg
