#pragma once
// One macro record of a ".dat" macro file: decimal text in groups of three characters, group i
// being byte i of a packed 4421-byte layout (multi-byte values low byte first).
#include <cstdint>
#include <functional>
#include <string_view>

#include "macro/record/macro_record.h"

namespace mousecfg {

inline constexpr int kDatRecordBytes = 4421;
inline constexpr int kDatVersion = 3;

// Decodes a record text. Step codes are virtual-key codes in the file and pass through
// virtualKeyToUsage. A text shorter than the record reads its missing groups as 0; counts beyond
// the record's tables are clamped.
MacroRecord DecodeDatRecord(std::string_view text, const std::function<uint8_t(uint8_t)>& virtualKeyToUsage);

}  // namespace mousecfg
