#include "config/description/device_features.h"

#include <algorithm>
#include <cstdint>

#include "config/description/profile_stamp.h"
#include "config/dpi/dpi_gears.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

std::string Numbered(std::string_view prefix, int n, std::string_view suffix = "") {
  return std::string(prefix) + std::to_string(n) + std::string(suffix);
}

void LoadKeyMap(MouseConfigRecord& record, const IniSnapshot& description) {
  record.KeyNum = std::min(description.Int("KEYMAP", "KeyNum"), kMaxKeys);
  record.MaxKeyNum = description.Int("KEYMAP", "MaxKeyNum");
  for (int n = 1; n <= record.KeyNum; ++n)
    record.keyPositions[n - 1] = description.Int("KEYMAP", Numbered("K", n, "_MAP"));
  for (int n = 1; n <= record.KeyNum; ++n)
    record.keyDefaults[n - 1] = description.Int("KEYMAP", Numbered("K", n, "_DEF"));
}

void LoadLedMap(MouseConfigRecord& record, const IniSnapshot& description) {
  record.ledModeMap.clear();
  uint16_t mask = 0;
  for (int i = 0; i < kLedModeCount; ++i) {
    const auto mode = static_cast<uint8_t>(description.Int("LEDMAP", Numbered("LED", i, "_MAP")));
    record.ledModeMap[i] = mode;
    if (mode >= 1 && mode <= 16) mask |= static_cast<uint16_t>(1u << (mode - 1));
  }
  record.ledModeMask = mask;
}

// Field 3.. of a [LEDEN] list and the controls each one switches.
constexpr std::string_view kLedEnableControls[][2] = {
    {"LedColorButton", "label_MouseLed_ColText"},
    {"btn_MouseLed_ColVal0", ""},
    {"btn_MouseLed_ColVal1", ""},
    {"btn_MouseLed_ColVal2", ""},
    {"btn_MouseLed_ColVal3", ""},
    {"btn_MouseLed_ColVal4", ""},
    {"btn_MouseLed_ColVal5", ""},
    {"btn_MouseLed_ColVal6", ""},
    {"chk_MouseLed_ColEn0", ""},
    {"chk_MouseLed_ColEn1", ""},
    {"chk_MouseLed_ColEn2", ""},
    {"chk_MouseLed_ColEn3", ""},
    {"chk_MouseLed_ColEn4", ""},
    {"chk_MouseLed_ColEn5", ""},
    {"chk_MouseLed_ColEn6", ""},
    {"LedBrightButton", "label_MouseLed_BrightText"},
    {"slider_MouseLed_BrightVal", ""},
    {"label_MouseLed_BrightValText", ""},
    {"LedSpeedButton", "label_MouseLed_SpeedText"},
    {"slider_MouseLed_SpeedVal", ""},
    {"label_MouseLed_SpeedValText", ""},
    {"label_MouseLed_SymmeText", ""},
    {"Chk_MouseLed_SymnetryVal", ""},
    {"LedDirectionButton", "label_MouseLed_DirtectText"},
    {"opt_MouseLed_BackwardVal", ""},
    {"opt_MouseLed_PositiveVal", ""},
    {"opt_MouseLed_TwowayVal", ""},
    {"opt_MouseLed_CoverVal", ""},
};
constexpr int kFirstControlField = 3;
static_assert(kFirstControlField + std::size(kLedEnableControls) == kLedEnableFieldCount);

}  // namespace

void MouseConfigRecord::LoadDeviceFeatures(const fs::path& deviceFolder) {
  const IniSnapshot description = IniSnapshot::Read(DeviceFeatureFile(deviceFolder));
  LoadKeyMap(*this, description);
  LoadLedMap(*this, description);
  WriteTimes = description.Int("Config", "WriteTimes");
  if (WriteTimes < 1) WriteTimes = kDefaultWriteTimes;
  UI_DPI_GEAR_NUM = description.Int("Config", "UI_DPI_GEAR_NUM");
  LoadDpiGears(*this, description);
  for (int n = 0; n < kStampCount; ++n)
    profileStamps[n] = static_cast<uint16_t>(description.Int("RANDOM", Numbered("Profile", n)));
}

uint16_t RenewProfileStamp(MouseConfigRecord& record, const fs::path& deviceFolder, int profile) {
  const uint16_t stamp = NewProfileStamp();
  IniWriteString(DeviceFeatureFile(deviceFolder), "RANDOM", Numbered("Profile", profile),
                 std::to_string(stamp));
  if (profile >= 0 && profile < kStampCount) record.profileStamps[profile] = stamp;
  return stamp;
}

void LoadLedModeEnables(LedModeEnableTable& table, const fs::path& deviceFolder) {
  const IniSnapshot description = IniSnapshot::Read(DeviceFeatureFile(deviceFolder));
  for (int i = 0; i < kLedModeCount; ++i)
    table[i] = SplitString(description.String("LEDEN", std::to_string(i)), ",");
}

std::vector<std::string_view> LedEnableFieldControls(int field) {
  const int index = field - kFirstControlField;
  if (index < 0 || index >= static_cast<int>(std::size(kLedEnableControls))) return {};
  std::vector<std::string_view> controls;
  for (const auto name : kLedEnableControls[index])
    if (!name.empty()) controls.push_back(name);
  return controls;
}

}  // namespace mousecfg
