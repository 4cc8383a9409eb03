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

// A DPI text as typed or listed: without leading and trailing blanks and without any tab.
std::string TrimDpiText(std::string text);

// The gear a DPI text stands for: the gear whose text it is, else the gear whose DPI is nearest
// to the text's leading-digit value (a tie goes to the higher gear; below the lowest gear the
// lowest, above the highest the highest; the value saturates). -1 for an empty table.
int NearestDpiGear(const DpiGearTable& table, std::string_view text);

// The DPI text of a gear (gear 0 counts as gear 1); "Null" for a gear outside 1..DPI_GEAR_NUM or
// missing from the table.
std::string DpiGearText(const MouseConfigRecord& record, int gear);
inline constexpr const char* kNoGearText = "Null";

// Brings the gear of every level of the three profiles into 1..DPI_GEAR_NUM (above it the
// highest gear, below 1 gear 1): what keeps the levels valid after the gear table shrank.
void ClampLevelGears(MouseConfigRecord& record);

// The DPI texts of each profile's levels joined by "," (a gear not in the table gives an empty
// field), written as [ChipReset<chipIndex>] "profile0".."profile2". A profile that has no levels
// yet leaves its saved list alone. False when a write failed.
bool SaveDpiTables(const MouseConfigRecord& record, const fs::path& deviceFolder);

// Sets the gear of every level of the three profiles from the lists prefix + "0".."2" of
// [ChipReset<chipIndex>]; a field that names no gear leaves its level as it was. One read of the
// description.
void LoadDpiTables(MouseConfigRecord& record, const fs::path& deviceFolder, std::string_view prefix);

}  // namespace mousecfg
