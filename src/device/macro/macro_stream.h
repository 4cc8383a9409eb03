#pragma once
// The device's compact form of a macro: a stream of at most 512 bytes per macro slot, written
// with command 0x08 and read with command 0x88 in 32-byte chunks.
//
//   bytes 0..1  repeat count (little-endian)
//   bytes 2..3  number of step bytes that follow
//   bytes 4..   the steps: a key or button (0x04..0xEC) is its code and one byte holding the
//               release bit (bit 7) and a delay up to 127 ms, or the escape 0x7F / 0xFF, 0xFF and
//               a 24-bit remainder; a DPI step (0xFD) its level and, with a delay, 0xFF and a
//               24-bit delay; a move (0xFE) a delay byte and two signed 16-bit distances, with
//               0xFF and a 24-bit remainder when the delay exceeds 255 ms. Any other code is
//               carried alone, padded with as many zero bytes as the step before it had after
//               its code byte.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/transport/device_link.h"
#include "macro/record/macro_record.h"

namespace mousecfg {

inline constexpr std::size_t kMaxMacroStreamSize = 512;
inline constexpr int kMacroSlotCount = 16;
inline constexpr std::size_t kMacroChunkSize = 32;
// Where a macro request holds its record in the request block.
inline constexpr std::size_t kMacroRecordOffset = 4;

// The record with the program's mouse-button, move and DPI step codes replaced by the device's.
MacroRecord TranslateMacroForDevice(MacroRecord record);

// The stream of a record as it stands (no translation); nullopt when it would be longer than
// 512 bytes. At most 500 steps are taken; delays too long for their field are sent as the
// longest one the field holds.
std::optional<std::vector<std::uint8_t>> EncodeMacroStream(const MacroRecord& record);
// The record a stream describes. Bytes past the stream's own length are never read.
MacroRecord DecodeMacroStream(std::span<const std::uint8_t> stream);

// 0 for a slot above 15 and -1 for a stream longer than 512 bytes (nothing is sent then);
// otherwise the result of the last chunk. A failed chunk does not stop the ones after it.
int WriteMacroToDevice(DeviceLink& link, int slot, const MacroRecord& record);
// The decoded macro of the slot, or nullopt when the slot is above 15, a chunk could not be
// read or the stream's length does not fit a slot.
std::optional<MacroRecord> ReadMacroFromDevice(DeviceLink& link, int slot);

MacroRecord MacroOfRequest(const DeviceRequestBlock& request);
void PutMacroInRequest(DeviceRequestBlock& request, const MacroRecord& record);

}  // namespace mousecfg
