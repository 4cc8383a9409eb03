/*
 * Implements the traditional ZIP stream cipher. ApplyZipCipher seeds three keys from the password,
 * XORs each byte with a keystream byte drawn from the third key, and feeds each plain byte back
 * into the keys. DecryptZipItem and EncryptZipItem run it once over the 12-byte header plus the
 * data, so the header advances the keys before the first data byte.
 */
#include "device/catalogue/zip_cipher.h"

#include <zlib.h>

#include <cstring>

namespace mousecfg {

void ApplyZipCipher(std::string_view password, std::span<uint8_t> data, ZipCipherMode mode) {
  const z_crc_t* crcTable = get_crc_table();
  uint32_t keys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
  auto update = [&](uint8_t plain) {
    keys[0] = crcTable[(keys[0] ^ plain) & 0xFF] ^ (keys[0] >> 8);
    keys[1] = (keys[1] + (keys[0] & 0xFF)) * 134775813u + 1;
    keys[2] = crcTable[(keys[2] ^ (keys[1] >> 24)) & 0xFF] ^ (keys[2] >> 8);
  };
  for (char c : password) update(static_cast<uint8_t>(c));
  for (uint8_t& byte : data) {
    const uint32_t temp = (keys[2] | 2) & 0xFFFF;
    const auto stream = static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
    // The plain byte is taken before the XOR below: it is the result on decrypt and the input on
    // encrypt. Both directions therefore feed the keys the same sequence and stay in step.
    const uint8_t plain = mode == ZipCipherMode::Decrypt ? byte ^ stream : byte;
    byte ^= stream;
    update(plain);
  }
}

uint8_t ZipCipherCheckByte(unsigned flags, unsigned long dosDate, unsigned long crc) {
  return static_cast<uint8_t>((flags & 0x8) != 0 ? (dosDate >> 8) & 0xFF : (crc >> 24) & 0xFF);
}

std::optional<std::string> DecryptZipItem(std::string_view password, std::string_view raw,
                                          uint8_t checkByte) {
  if (raw.size() < kZipCipherHeaderSize) return std::nullopt;
  std::string buffer(raw);
  ApplyZipCipher(password, std::span(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()),
                 ZipCipherMode::Decrypt);
  // Only the last header byte is checked; the other eleven are salt and are dropped along with it.
  if (static_cast<uint8_t>(buffer[kZipCipherHeaderSize - 1]) != checkByte) return std::nullopt;
  return buffer.substr(kZipCipherHeaderSize);
}

std::string EncryptZipItem(std::string_view password, std::string_view plain, uint8_t checkByte,
                           const std::array<uint8_t, kZipCipherHeaderSize - 1>& salt) {
  std::string buffer(kZipCipherHeaderSize + plain.size(), '\0');
  std::memcpy(buffer.data(), salt.data(), salt.size());
  buffer[kZipCipherHeaderSize - 1] = static_cast<char>(checkByte);
  std::memcpy(buffer.data() + kZipCipherHeaderSize, plain.data(), plain.size());
  ApplyZipCipher(password, std::span(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()),
                 ZipCipherMode::Encrypt);
  return buffer;
}

}  // namespace mousecfg
