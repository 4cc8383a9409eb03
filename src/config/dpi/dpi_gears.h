#pragma once
// The DPI gear table of the sensor chip ([Chip<n>] of the device description, extended above the
// highest listed gear by multiples of listed gears) and the per-chip DPI lists
// ([ChipReset<n>] "profile<p>" saved by the program, "profile_reset<p>" shipped as factory lists).
#include <cstdint>
#include <string>
#include <string_view>

#include "config/record/mouse_config_record.h"
#include "platform/fs/fs.h"

namespace mousecfg {

class IniSnapshot;

// The device's DPI table carries the multiplier index in two bits.
inline constexpr int kMaxGearMultiplierIndex = 3;
inline constexpr int kMaxDpiGears = 1024;
inline constexpr const char* kSavedDpiListPrefix = "profile";
inline constexpr const char* kFactoryDpiListPrefix = "profile_reset";

// Reads DPI_GEAR_NUM, GEAR_MAX_VALUE, GEAR_STEP and the listed gears of [Chip<chipIndex>] from
// the device description into the record, then extends the table. The table never holds more
// than kMaxDpiGears gears.
void LoadDpiGears(MouseConfigRecord& record, const IniSnapshot& description);

// The first gear (ascending) whose DPI text is exactly text; 0 for none.
int GearOfDpiText(const DpiGearTable& table, std::string_view text);

// The DPI texts of each profile's levels joined by "," (a gear not in the table gives an empty
// field), written as [ChipReset<chipIndex>] "profile0".."profile2". A profile that has no levels
// yet leaves its saved list alone. False when a write failed.
bool SaveDpiTables(const MouseConfigRecord& record, const fs::path& deviceFolder);

// Sets the gear of every level of the three profiles from the lists prefix + "0".."2" of
// [ChipReset<chipIndex>]; a field that names no gear leaves its level as it was. One read of the
// description.
void LoadDpiTables(MouseConfigRecord& record, const fs::path& deviceFolder, std::string_view prefix);

}  // namespace mousecfg
