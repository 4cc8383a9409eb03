#pragma once
// One mouse's settings for all profiles, plus the limits read from its description file.
// A plain value type: the mouse page owns one, the device image and the apply worker read and
// write its fields directly. Its file operations live beside it in the config layer
// (config/files/).
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace mousecfg {

class FileSink;

inline constexpr int kMaxKeys = 20;
inline constexpr int kKeyMapCount = 4;
inline constexpr int kProfileCount = 3;
inline constexpr int kDpiLevelCount = 8;
inline constexpr int kLedModeCount = 14;
inline constexpr int kLedColourCount = 7;
inline constexpr int kStampCount = 4;
// The ranges a read configuration is brought into (what the page's controls can show and the
// mouse takes): report-rate options 125, 250, 500 and 1000 Hz; four lighting directions; the
// brightness and speed steps of the lighting sliders; the fire interval of its slider.
inline constexpr int kReportRateOptionCount = 4;
inline constexpr int kLedDirectionCount = 4;
inline constexpr int kLedStepMin = 1;
inline constexpr int kLedStepMax = 5;
inline constexpr int kFireValueMin = 2;
inline constexpr int kFireValueMax = 255;
inline constexpr const char* kKeyButtonPrefix = "btn_MouseKey_Click";
inline constexpr const char* kFreshKeyText = "InitNull";

// Function code of a button binding: 0..119 fixed functions, 120..259 a macro binding,
// 260 and above a keyboard key (256 + HID keyboard usage).
using KeyFunctionCode = int;

struct KeyEntry {
  int defaultCode = 0;
  KeyFunctionCode functionCode = 0;
  std::string text = kFreshKeyText;
  std::string macGuid;
  std::string grpGuid;
  bool operator==(const KeyEntry&) const = default;
};

// Key button control name ("btn_MouseKey_Click0".."btn_MouseKey_Click19") -> binding.
using KeyMap = std::map<std::string, KeyEntry>;

// "btn_MouseKey_Click" + n.
std::string KeyButtonName(int index);
// The number behind the prefix, or -1 when the name does not carry one.
int KeyButtonIndex(const std::string& name);
// The 20 freshly built entries of a key map.
KeyMap FreshKeyMap();

struct DpiLevel {
  int enabled = 0;
  int gear = 0;
  uint32_t colour = 0;  // 0xAARRGGBB
  bool operator==(const DpiLevel&) const = default;
};

struct DpiProfile {
  std::vector<DpiLevel> levels;  // eight once read from the configuration file
  int firevalue = 0;
  int rateusbvalue = 0;
  int cruseldpi = 0;
  bool operator==(const DpiProfile&) const = default;
};

struct LedColorSlot {
  int enabled = 0;
  uint32_t colour = 0;  // 0xAARRGGBB
  bool operator==(const LedColorSlot&) const = default;
};

struct LedModeSettings {
  int curselmode = 0;  // of mode 0 only: the profile's current lighting mode
  int brightnessvalue = 0;
  int frequencyvalue = 0;
  int directionsel = 0;
  std::vector<LedColorSlot> colours;  // seven once read from the configuration file
  bool operator==(const LedModeSettings&) const = default;
};

// Gear number (1..DPI_GEAR_NUM) -> DPI text, sensor code, multiplier index.
struct DpiGearTable {
  std::map<int, std::string> dpiText;
  std::map<int, int> sensorCode;
  std::map<int, int> multiplier;
  bool operator==(const DpiGearTable&) const = default;
};

// Function code -> {list text, caption text}.
using KeyFunctionTextTable = std::map<int, std::pair<std::string, std::string>>;

struct MouseConfigRecord {
  int singleColorSlot = 0;
  std::map<int, int> ledModeMap;
  uint16_t ledModeMask = 0;
  int WriteTimes = 0;
  int GEAR_STEP = 50;
  int GEAR_MAX_VALUE = 0;
  int DPI_GEAR_NUM = 0;
  int UI_DPI_GEAR_NUM = 0;
  DpiGearTable gearTable;
  int SavePowerSelect = 0;
  int SleepTime = 0;
  int PDTime = 0;
  int StraightLineCorrectEn = 0;
  int RippleCtrlEn = 0;
  int SmoothLineEn = 0;
  int LODHeight = 0;
  int MoveWakeEn = 0;
  int ver = 0;
  int curporfile = 0;
  std::array<uint16_t, kStampCount> profileStamps{};
  int KeyNum = 0;
  int MaxKeyNum = 0;
  std::array<int, kMaxKeys> keyPositions{};
  std::array<int, kMaxKeys> keyDefaults{};
  std::vector<KeyMap> keyMaps;
  KeyMap keyMapTemplate;
  std::array<DpiProfile, kProfileCount> dpiProfiles{};
  std::array<std::array<LedModeSettings, kLedModeCount>, kProfileCount> ledModes{};
  int chipIndex = 0;
  KeyFunctionTextTable functionTexts;

  // Device description (config/description/device_features.cpp).
  // Fills KeyNum, MaxKeyNum, keyPositions, keyDefaults, ledModeMap, ledModeMask, WriteTimes,
  // UI_DPI_GEAR_NUM, the gear fields of [Chip<chipIndex>] and profileStamps; touches nothing
  // else. Missing keys read as 0 (WriteTimes as 4), so a missing file leaves an empty description.
  void LoadDeviceFeatures(const std::filesystem::path& deviceFolder);

  // DPI gears (config/dpi/dpi_gears.cpp).
  // One multiplied gear: finds the first gear whose DPI exceeds value / (k+1), sets value to (k+1)
  // times that gear's DPI and appends it as a gear with multiplier index k when it is at most
  // GEAR_MAX_VALUE (and the table has room). Returns false, changing nothing, when no gear
  // qualifies or k is not 1..3.
  bool ExtendDpiGearRange(int64_t& value, int k);

  // Key-function texts (config/keys/key_function_texts.cpp).
  // Refills functionTexts from the members of "MouseFunctionText" in ascending key order
  // (key read as a C integer; the first member of a code wins). A malformed member ends the
  // reading: what was read before it stays, and the reason goes to the debug output.
  void LoadFunctionTexts(const nlohmann::json& languageText);
  // The caption / list text of a function code, "Unknown Key" for a code without an entry.
  std::string GetKeyFunctionText(int code) const;
  std::string GetKeyFunctionListText(int code) const;
  // Gives every binding of the four key maps its button's default code, and bindings of fixed
  // functions (codes below 120) their caption; macro and key bindings keep their texts.
  void RefreshKeyEntryTexts();

  // MouseConfig.json (config/files/mouse_config_file.cpp).
  nlohmann::json ToJson() const;
  // The file text of ToJson()'s document, written piece by piece without building it.
  void WriteJsonText(FileSink& sink) const;
  // Rebuilds the key maps and reads the document. Reading stops at the first fault (false; what
  // was read before stays). Either way every profile ends with eight DPI levels and seven colour
  // slots per lighting mode, and every value is in its range: an index outside it (current DPI
  // level, report rate, current lighting mode, direction) becomes 0, a step or interval
  // (brightness, speed, fire) the nearest end, an enable flag other than 0 becomes 1.
  bool FromJson(const nlohmann::json& document);
  // Reads the device folder's Config/MouseConfig.json; a missing or unparsable file changes
  // nothing.
  void Load(const std::filesystem::path& deviceFolder);
  // Writes the whole file atomically; a record that never read a configuration (no key maps)
  // leaves the file as it is.
  void Save(const std::filesystem::path& file) const;

  bool operator==(const MouseConfigRecord&) const = default;
};

}  // namespace mousecfg
