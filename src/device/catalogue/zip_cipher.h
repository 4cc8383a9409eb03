#pragma once
// The traditional ZIP encryption (three 32-bit keys driven by the password and the plain text,
// a 12-byte header in front of each item's data whose last byte checks the password).
// The system minizip has no encryption support, so archive items are read and written raw and
// this cipher is applied around them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mousecfg {

inline constexpr size_t kZipCipherHeaderSize = 12;
// General-purpose flag bit 0: the item is encrypted.
inline constexpr unsigned kZipFlagEncrypted = 0x1;

enum class ZipCipherMode { Encrypt, Decrypt };

// Runs the cipher over data in place, starting from the keys the password gives.
void ApplyZipCipher(std::string_view password, std::span<uint8_t> data, ZipCipherMode mode);

// The byte the last header byte must equal: the high byte of the item's file time when bit 3 of
// its flags is set (sizes and CRC follow the data), else the high byte of its CRC.
uint8_t ZipCipherCheckByte(unsigned flags, unsigned long dosDate, unsigned long crc);

// Decrypts header + data; nullopt when the data is shorter than the header or the check byte
// differs (wrong password).
std::optional<std::string> DecryptZipItem(std::string_view password, std::string_view raw, uint8_t checkByte);

// header (11 unpredictable bytes + checkByte) + data, encrypted.
std::string EncryptZipItem(std::string_view password, std::string_view plain, uint8_t checkByte,
                           const std::array<uint8_t, kZipCipherHeaderSize - 1>& salt);

}  // namespace mousecfg
