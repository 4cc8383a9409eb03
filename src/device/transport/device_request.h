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

// Data is laid out per kind; numbers in it are little-endian.
//  0 open:        0..99 wanted product name (zero-terminated, empty = any), 100 product id,
//                 104 vendor id
//  1 link:        read: 0, 4, 8 link byte, battery byte, sensor-chip byte as ints
//  2 parameters:  0 profile (write) / current profile (read of sub-kind 2); 2+2p stamp of
//                 profile p (p = 0..3); 10 sleep time in s (16 bit); 12 power-down time (16 bit);
//                 14 sensor byte; 15 lift-off byte; 16 charge count (read only)
//  3 report rate: 0 divisor 1, 2, 4 or 8
//  4, 5 keys:     0 key index; 1..4 key action; 8 bank flag (int: 0 main, else extra)
//  6 DPI table:   0 enable mask; 4+4k sensor code of level k (32 bit); 36 current level + 1;
//                 40 multiplier word (32 bit, 2 bits per level)
//  7 DPI colours: 4k colour of level k, 0x00BBGGRR
//  8 macro:       0 slot; 4..5843 the macro record
//  9 lighting:    0 mode byte; 2 speed; 3 direction; 4 brightness; 5 colour-enable mask;
//                 6 mode mask (16 bit); 8+4k colour k (k = 0..6), 0x00BBGGRR
// 10 options:     0 value of sub-kind 1; 4 of sub-kind 5; 5 of sub-kind 6
// 112 info A:     sub-kind 1: 0..7; sub-kind 2: 8..23
// 113 info B:     0..7
struct DeviceRequestBlock {
  std::uint8_t Kind = 0;
  std::uint8_t SubKind = 0;
  // Bluetooth lighting reads only: 1 asks for the header, 2 for the block of the current mode.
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
