#pragma once
// The request block: a caller stages one request in it (kind, sub-kind, data) and runs a
// dispatcher, which turns it into device commands and writes read answers back into it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace mousecfg {

class BleEventSink;

enum DeviceRequestKind : std::uint8_t {
  ReqOpenDevice = 0,
  ReqLink = 1,
  ReqDeviceParam = 2,
  ReqReportRate = 3,
  ReqKeyAction = 4,
  ReqExtraKeyAction = 5,
  ReqDpiTable = 6,
  ReqDpiColors = 7,
  ReqMacro = 8,
  ReqLighting = 9,
  ReqMiscOption = 10,
  ReqInfoA = 112,
  ReqInfoB = 113,
  ReqCloseDevice = 128,
  ReqBleDisconnect = 129,
};

inline constexpr std::size_t kRequestDataSize = 5844;
// The parts a Bluetooth lighting read asks for: the header, or the block of the current mode.
inline constexpr std::uint8_t kLightingHeaderPart = 1;
inline constexpr std::uint8_t kLightingModeBlockPart = 2;

// Data is laid out per kind: device_commands.h gives each kind's fields, where they lie and the
// one pair of functions that reads and writes them.
struct DeviceRequestBlock {
  std::uint8_t Kind = 0;
  std::uint8_t SubKind = 0;
  // Bluetooth lighting reads only: kLightingHeaderPart or kLightingModeBlockPart.
  std::uint8_t LightingReadPart = 0;
  std::uint8_t Spare = 0;
  std::array<std::uint8_t, kRequestDataSize> Data{};

  // The Bluetooth connect request (kind 1 write): comma-separated device names, where the
  // library reports its events, and the message number of those events.
  std::string LinkDeviceNames;
  BleEventSink* LinkEventSink = nullptr;
  std::uint32_t LinkMessageNumber = 0;

  std::uint16_t Read16(std::size_t offset) const {
    return static_cast<std::uint16_t>(Data[offset] | (Data[offset + 1] << 8));
  }
  std::uint32_t Read32(std::size_t offset) const {
    return static_cast<std::uint32_t>(Read16(offset)) |
           (static_cast<std::uint32_t>(Read16(offset + 2)) << 16);
  }
  void Write16(std::size_t offset, std::uint16_t value) {
    Data[offset] = static_cast<std::uint8_t>(value & 0xFF);
    Data[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  void Write32(std::size_t offset, std::uint32_t value) {
    Write16(offset, static_cast<std::uint16_t>(value & 0xFFFF));
    Write16(offset + 2, static_cast<std::uint16_t>(value >> 16));
  }
};

}  // namespace mousecfg
