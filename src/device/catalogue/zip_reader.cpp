/*
 * Extracts ZIP items one at a time: minizip only locates items and hands over their stored bytes,
 * and the checks, decryption, inflation and CRC test happen here. Open resets the position and the
 * running byte total and records the archive's modification time. ExtractItem then moves to an
 * index with GoTo, reads the item's info, refuses unsafe names, links and oversized or unsupported
 * items, and writes through the user-data paths. The byte total carries across ExtractItem calls
 * until the next Open, so the total limit covers one archive.
 */
#include "device/catalogue/zip_reader.h"

#include <unzip.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <system_error>

#include "device/catalogue/zip_cipher.h"
#include "platform/fs/user_data.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr unsigned kFlagStrongEncryption = 0x40;
constexpr unsigned long kHostUnix = 3;
constexpr unsigned long kUnixFileTypeMask = 0xF000;
constexpr unsigned long kUnixSymbolicLink = 0xA000;

unzFile Handle(void* file) { return static_cast<unzFile>(file); }

// Only items made on a Unix host (version-made-by high byte 3) keep a Unix mode in the top 16 bits
// of the external attributes; file-type bits 0xA000 there mean a link.
bool IsSymbolicLink(const unz_file_info64& info) {
  return (info.version >> 8) == kHostUnix &&
         ((info.external_fa >> 16) & kUnixFileTypeMask) == kUnixSymbolicLink;
}

// Reads the item's stored bytes as they are in the archive (encrypted, compressed).
int ReadRaw(unzFile file, uint64_t size, std::string& raw) {
  int method = 0;
  int level = 0;
  // The final 1 opens the item raw, so minizip neither inflates nor decrypts and the bytes arrive
  // as stored.
  int rc = unzOpenCurrentFile2(file, &method, &level, 1);
  if (rc != UNZ_OK) return rc;
  raw.assign(size, '\0');
  uint64_t done = 0;
  while (done < size) {
    // Pieces of at most 1 MiB fit the unsigned read length; a zero return before size bytes ends
    // the loop and gives UNZ_BADZIPFILE.
    const auto chunk = static_cast<unsigned>(std::min<uint64_t>(size - done, 1u << 20));
    const int n = unzReadCurrentFile(file, raw.data() + done, chunk);
    if (n < 0) {
      unzCloseCurrentFile(file);
      return n;
    }
    if (n == 0) break;
    done += static_cast<uint64_t>(n);
  }
  unzCloseCurrentFile(file);
  return done == size ? UNZ_OK : UNZ_BADZIPFILE;
}

// Inflates raw deflate data that must give exactly `size` bytes.
int Inflate(std::string_view compressed, uint64_t size, std::string& out) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return UNZ_INTERNALERROR;
  out.assign(size + 1, '\0');  // one spare byte shows data beyond the declared size
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&stream, Z_FINISH);
  const uint64_t produced = stream.total_out;
  inflateEnd(&stream);
  // With Z_FINISH in one call, anything but Z_STREAM_END means corrupt or truncated data, or more
  // output than size + 1 bytes.
  if (rc != Z_STREAM_END) return rc == Z_DATA_ERROR ? Z_DATA_ERROR : UNZ_BADZIPFILE;
  if (produced != size) return UNZ_BADZIPFILE;
  out.resize(size);
  return UNZ_OK;
}

int WriteItem(const fs::path& item, std::string_view data, bool isFolder, int& systemError) {
  const fs::path target = UserDataWritePath(item).path;  // the user's copy: extracted items are rewritten
  std::error_code ec;
  fs::create_directories(isFolder ? target : target.parent_path(), ec);
  if (ec) {
    systemError = ec.value();
    return UNZ_ERRNO;
  }
  if (isFolder) return UNZ_OK;
  errno = 0;
  // AtomicWriteFile returns only a bool, so errno is cleared first and EIO is reported when
  // nothing set it.
  if (!AtomicWriteFile(target, data)) {
    systemError = errno != 0 ? errno : EIO;
    return UNZ_ERRNO;
  }
  return UNZ_OK;
}

// The item's copy in the user's folder, written after the archive last changed and as long as the
// item: extracting it again at every start would only rewrite the same bytes (and fail, with the
// catalogue unread, where the user's folder cannot be written).
bool ExtractedSince(const fs::path& item, fs::file_time_type archiveTime, uint64_t size) {
  const fs::path copy = UserDataReadPath(item);
  std::error_code ec;
  if (copy == item || !fs::is_regular_file(copy, ec)) return false;
  const auto copyTime = fs::last_write_time(copy, ec);
  return !ec && copyTime >= archiveTime && fs::file_size(copy, ec) == size && !ec;
}

}  // namespace

bool IsSafeZipItemName(std::string_view name) {
  const std::string path = NormalizeSeparators(name);
  if (path.empty() || path.front() == '/') return false;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return false;
  for (const std::string& segment : SplitString(path, "/"))
    if (segment == "..") return false;
  return true;
}

ZipReader::~ZipReader() { Close(); }

int ZipReader::Open(const fs::path& archive) {
  Close();
  std::error_code ec;
  if (!fs::is_regular_file(archive, ec)) return UNZ_ERRNO;
  file_ = unzOpen64(archive.c_str());
  if (file_ == nullptr) return UNZ_BADZIPFILE;
  archiveTime_ = fs::last_write_time(archive, ec);
  current_ = 0;
  extractedTotal_ = 0;
  return UNZ_OK;
}

int ZipReader::ItemCount(uint64_t& count) {
  if (file_ == nullptr) return UNZ_PARAMERROR;
  unz_global_info64 info{};
  const int rc = unzGetGlobalInfo64(Handle(file_), &info);
  count = rc == UNZ_OK ? info.number_entry : 0;
  return rc;
}

void ZipReader::Close() {
  if (file_ != nullptr) unzClose(Handle(file_));
  file_ = nullptr;
}

int ZipReader::GoTo(uint64_t index) {
  // minizip only steps forward, so a lower index rewinds to the first item. current_ keeps the
  // reached index, so extracting in order costs one step per item.
  if (index < current_) {
    const int rc = unzGoToFirstFile(Handle(file_));
    if (rc != UNZ_OK) return rc;
    current_ = 0;
  }
  while (current_ < index) {
    const int rc = unzGoToNextFile(Handle(file_));
    if (rc != UNZ_OK) return rc;
    ++current_;
  }
  return UNZ_OK;
}

ZipItemResult ZipReader::ExtractItem(uint64_t index, const fs::path& folder, std::string_view password) {
  ZipItemResult result;
  if (file_ == nullptr) {
    result.code = UNZ_PARAMERROR;
    return result;
  }
  if ((result.code = GoTo(index)) != UNZ_OK) return result;

  unz_file_info64 info{};
  // The first call only learns the name's length; the second passes a buffer one byte longer for
  // the terminating zero, which is cut off afterwards.
  if ((result.code = unzGetCurrentFileInfo64(Handle(file_), &info, nullptr, 0, nullptr, 0, nullptr, 0)) !=
      UNZ_OK)
    return result;
  std::string name(info.size_filename + 1, '\0');
  if ((result.code = unzGetCurrentFileInfo64(Handle(file_), &info, name.data(), name.size(), nullptr, 0,
                                             nullptr, 0)) != UNZ_OK)
    return result;
  name.resize(info.size_filename);
  result.name = name;

  if (!IsSafeZipItemName(name)) {
    result.code = kZipUnsafeName;
    return result;
  }
  if (IsSymbolicLink(info)) {
    result.code = kZipSymbolicLink;
    return result;
  }
  const fs::path target = folder / NormalizeSeparators(name);
  // IsSafeZipItemName refused empty names, so back() is valid here; a trailing separator marks a
  // folder.
  if (name.back() == '/' || name.back() == '\\') {
    result.code = WriteItem(target, {}, true, result.systemError);
    return result;
  }

  const uint64_t size = info.uncompressed_size;
  if (ExtractedSince(target, archiveTime_, size)) return result;
  // Stored bytes may exceed the item's size, since deflate can expand incompressible data and
  // encryption adds 12 bytes. With the default 32 MiB the raw limit is 33554432 + 131072 + 1024 =
  // 33686528.
  const uint64_t rawLimit = limits_.perItem + limits_.perItem / 256 + 1024;
  // The allowance left cannot wrap below 0: with a total of 128 MiB and 120 MiB already extracted,
  // an item over 8 MiB is refused.
  if (size > limits_.perItem || info.compressed_size > rawLimit ||
      size > limits_.total - std::min(limits_.total, extractedTotal_)) {
    result.code = kZipTooLarge;
    return result;
  }
  if ((info.flag & kFlagStrongEncryption) != 0 ||
      (info.compression_method != 0 && info.compression_method != Z_DEFLATED)) {
    result.code = kZipUnsupportedMethod;
    return result;
  }

  std::string raw;
  if ((result.code = ReadRaw(Handle(file_), info.compressed_size, raw)) != UNZ_OK) return result;
  if ((info.flag & kZipFlagEncrypted) != 0) {
    auto plain = DecryptZipItem(password, raw, ZipCipherCheckByte(info.flag, info.dosDate, info.crc));
    if (!plain) {
      result.code = kZipWrongPassword;
      return result;
    }
    raw = std::move(*plain);
  }

  std::string data;
  if (info.compression_method == 0) {
    if (raw.size() != size) {
      result.code = UNZ_BADZIPFILE;
      return result;
    }
    data = std::move(raw);
  } else if ((result.code = Inflate(raw, size, data)) != UNZ_OK) {
    return result;
  }
  if (crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())) != info.crc) {
    result.code = UNZ_CRCERROR;
    return result;
  }
  // The total grows before the write, so an item that fails to write still counts; an item skipped
  // as already extracted does not.
  extractedTotal_ += size;
  result.code = WriteItem(target, data, false, result.systemError);
  return result;
}

}  // namespace mousecfg
