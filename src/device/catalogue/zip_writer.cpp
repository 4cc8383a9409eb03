/*
 * Builds an encrypted ZIP archive. Each item's CRC is taken and its data optionally raw-deflated
 * here, and EncryptZipItem adds the encryption header and cipher. minizip then receives the result
 * raw, with the CRC and uncompressed size passed when the item is closed.
 */
#include "device/catalogue/zip_writer.h"

#include <zip.h>
#include <zlib.h>

#include <random>

#include "device/catalogue/zip_cipher.h"

namespace mousecfg {
namespace {

constexpr int kDeflateMemLevel = 8;
// 2024-01-01 00:00, so that the same input gives the same item dates.
constexpr unsigned long kFixedDosDate = ((2024ul - 1980) << 25) | (1ul << 21) | (1ul << 16);

bool RawDeflate(const std::string& data, std::string& out) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, kDeflateMemLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  // deflateBound gives the largest possible output for this input, so one Z_FINISH call can finish
  // the stream.
  out.assign(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return rc == Z_STREAM_END;
}

ZipHeaderSalt RandomSalt() {
  static std::random_device device;
  ZipHeaderSalt salt{};
  for (uint8_t& b : salt) b = static_cast<uint8_t>(device());
  return salt;
}

bool WriteItem(zipFile zip, const ZipWriterItem& item, const std::string& password,
               const std::optional<ZipHeaderSalt>& salt) {
  const uLong crc =
      crc32(0L, reinterpret_cast<const Bytef*>(item.data.data()), static_cast<uInt>(item.data.size()));
  std::string body;
  if (item.deflate) {
    if (!RawDeflate(item.data, body)) return false;
  } else {
    body = item.data;
  }
  // The check byte comes from the CRC, as ZipCipherCheckByte does when flag bit 3 is clear; a
  // given salt is reused for every item.
  const std::string encrypted =
      EncryptZipItem(password, body, ZipCipherCheckByte(0, kFixedDosDate, crc), salt ? *salt : RandomSalt());

  zip_fileinfo info{};
  info.dosDate = kFixedDosDate;
  // The 1 after the level opens the item raw, so minizip stores the bytes as given; flag bit 0
  // marks the item encrypted.
  if (zipOpenNewFileInZip4_64(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              item.deflate ? Z_DEFLATED : 0, Z_BEST_COMPRESSION, 1, -MAX_WBITS,
                              kDeflateMemLevel, Z_DEFAULT_STRATEGY, nullptr, 0, 0, kZipFlagEncrypted,
                              0) != ZIP_OK)
    return false;
  const bool written =
      zipWriteInFileInZip(zip, encrypted.data(), static_cast<unsigned>(encrypted.size())) == ZIP_OK;
  // A raw item's size and CRC must be passed in here; the item is closed even after a failed
  // write.
  return zipCloseFileInZipRaw64(zip, item.data.size(), crc) == ZIP_OK && written;
}

}  // namespace

bool WriteEncryptedZip(const fs::path& archive, const std::vector<ZipWriterItem>& items,
                       const std::string& password, const std::optional<ZipHeaderSalt>& salt) {
  zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  // After a failure, later items are skipped, but zipClose still runs.
  for (const ZipWriterItem& item : items) ok = ok && WriteItem(zip, item, password, salt);
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace mousecfg
