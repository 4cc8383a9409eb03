#pragma once
// The device description "Config/DeviceFeature.ini" of a device folder: buttons, lighting modes,
// write repetitions, sensor gears and the profile stamps, read into the configuration record;
// and the per-mode visibility lists of the lighting page.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/record/device_folder.h"
#include "config/record/mouse_config_record.h"
#include "platform/fs/fs.h"

namespace mousecfg {

inline constexpr int kDefaultWriteTimes = 4;
// A [LEDEN] list drives the lighting page only with at least this many fields.
inline constexpr int kLedEnableFieldCount = 31;
// Folder of the lighting-mode preview images named by [LEDEN] field 1.
inline constexpr const char* kLedPreviewFolder = "./res/MouseVanta/mouseled/";

// A new stamp for the profile, written to [RANDOM] "Profile<profile>" of the description and into
// the record's profileStamps.
uint16_t RenewProfileStamp(MouseConfigRecord& record, const fs::path& deviceFolder, int profile);

// Lighting mode 0..13 -> the comma-separated fields of its [LEDEN] entry: item control, preview
// image, item visibility, then the visibility flags of the lighting controls (fields 3..30).
using LedModeEnableTable = std::map<int, std::vector<std::string>>;

// Refills modes 0..13; a missing entry gives one empty field.
void LoadLedModeEnables(LedModeEnableTable& table, const fs::path& deviceFolder);

// The lighting-page controls that [LEDEN] field 3..30 shows or hides; empty for other fields.
std::vector<std::string_view> LedEnableFieldControls(int field);

}  // namespace mousecfg
