#include "config/dpi/dpi_gears.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>

#include "config/record/device_folder.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

std::string ChipSection(int chipIndex) { return "Chip" + std::to_string(chipIndex); }
std::string ChipResetSection(int chipIndex) { return "ChipReset" + std::to_string(chipIndex); }

// The value of the decimal digits text starts with, 0 without any; saturated at the int maximum.
int LeadingDigitsValue(std::string_view text) {
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min<int64_t>(value * 10 + (c - '0'), std::numeric_limits<int>::max());
  }
  return static_cast<int>(value);
}

int64_t DpiOf(const DpiGearTable& table, int gear) {
  const auto it = table.dpiText.find(gear);
  return it == table.dpiText.end() ? 0 : ParseCInt(it->second);
}

void AppendGear(MouseConfigRecord& record, int64_t dpi, int sensorCode, int k) {
  const int gear = ++record.DPI_GEAR_NUM;
  record.gearTable.dpiText[gear] = std::to_string(dpi);
  record.gearTable.sensorCode[gear] = sensorCode;
  record.gearTable.multiplier[gear] = k;
}

// "  400\t,12" -> "400" and 12.
std::pair<std::string, int> ParseListedGear(const std::string& entry) {
  const auto fields = SplitString(entry, ",");
  return {TrimDpiText(fields[0]), fields.size() > 1 ? ParseCInt(fields[1]) : 0};
}

// Key -> value of one section as key reads give them (unquoted), the first of duplicate keys
// winning.
std::map<std::string, std::string> SectionValues(const IniSnapshot& description, std::string_view section) {
  std::map<std::string, std::string> values;
  for (auto& [key, value] : description.Section(section)) values.emplace(AsciiLower(key), IniUnquote(value));
  return values;
}

void ExtendGears(MouseConfigRecord& record) {
  const int listed = record.DPI_GEAR_NUM;
  const int64_t step0 = record.GEAR_STEP;
  const int64_t maxValue = record.GEAR_MAX_VALUE;
  if (listed < 1 || step0 < 1) return;
  const int last = record.gearTable.sensorCode[listed];
  int64_t value = DpiOf(record.gearTable, listed);
  int k = 1;
  int64_t step = 2 * step0;
  if (!record.ExtendDpiGearRange(value, k)) return;
  value += step;
  while (value <= maxValue && k <= kMaxGearMultiplierIndex && record.DPI_GEAR_NUM < kMaxDpiGears) {
    const int gear = GearOfDpiText(record.gearTable, std::to_string(value / (k + 1)));
    if (gear == 0) return;
    const int code = record.gearTable.sensorCode[gear];
    if (code > last) return;
    AppendGear(record, value, code, k);
    if (code == last) {
      if (++k > kMaxGearMultiplierIndex) return;
      step = (k + 1) * step0;
      if (!record.ExtendDpiGearRange(value, k)) return;
    }
    value += step;
  }
}

}  // namespace

int GearOfDpiText(const DpiGearTable& table, std::string_view text) {
  for (const auto& [gear, dpiText] : table.dpiText)
    if (dpiText == text) return gear;
  return 0;
}

std::string TrimDpiText(std::string text) {
  text = Trim(std::move(text));
  std::erase(text, '\t');
  return text;
}

int NearestDpiGear(const DpiGearTable& table, std::string_view text) {
  if (const int gear = GearOfDpiText(table, text)) return gear;
  const std::map<int, std::string>& texts = table.dpiText;
  if (texts.empty()) return -1;
  const int value = LeadingDigitsValue(text);
  if (value < LeadingDigitsValue(texts.begin()->second)) return texts.begin()->first;
  if (value > LeadingDigitsValue(texts.rbegin()->second)) return texts.rbegin()->first;
  for (auto low = texts.begin(), high = std::next(low); high != texts.end(); ++low, ++high) {
    const int below = LeadingDigitsValue(low->second);
    const int above = LeadingDigitsValue(high->second);
    if (below <= value && value <= above) return value - below < above - value ? low->first : high->first;
  }
  return -1;  // gear values out of order enclose it nowhere
}

std::string DpiGearText(const MouseConfigRecord& record, int gear) {
  if (gear == 0) gear = 1;
  if (gear < 0 || gear > record.DPI_GEAR_NUM) return kNoGearText;
  const auto found = record.gearTable.dpiText.find(gear);
  return found == record.gearTable.dpiText.end() ? kNoGearText : found->second;
}

void ClampLevelGears(MouseConfigRecord& record) {
  for (DpiProfile& profile : record.dpiProfiles) {
    for (DpiLevel& level : profile.levels) {
      if (level.gear > record.DPI_GEAR_NUM) level.gear = record.DPI_GEAR_NUM;
      if (level.gear < 1) level.gear = 1;
    }
  }
}

bool MouseConfigRecord::ExtendDpiGearRange(int64_t& value, int k) {
  if (k < 1 || k > kMaxGearMultiplierIndex) return false;
  const int64_t quotient = value / (k + 1);
  for (const auto& [gear, text] : gearTable.dpiText) {
    const int64_t dpi = ParseCInt(text);
    if (dpi <= quotient) continue;
    value = (k + 1) * dpi;
    if (value <= GEAR_MAX_VALUE && DPI_GEAR_NUM < kMaxDpiGears)
      AppendGear(*this, value, gearTable.sensorCode[gear], k);
    return true;
  }
  return false;
}

void LoadDpiGears(MouseConfigRecord& record, const IniSnapshot& description) {
  const std::string section = ChipSection(record.chipIndex);
  const int listed = std::clamp(description.Int(section, "DPI_GEAR_NUM"), 0, kMaxDpiGears);
  record.gearTable = DpiGearTable{};
  record.GEAR_MAX_VALUE = description.Int(section, "GEAR_MAX_VALUE");
  record.GEAR_STEP = description.Int(section, "GEAR_STEP");
  const auto values = SectionValues(description, section);
  for (int gear = 1; gear <= listed; ++gear) {
    const auto it = values.find(std::to_string(gear));
    const auto [text, code] = ParseListedGear(it == values.end() ? "" : it->second);
    record.gearTable.dpiText[gear] = text;
    record.gearTable.sensorCode[gear] = code;
    record.gearTable.multiplier[gear] = 0;
  }
  record.DPI_GEAR_NUM = listed;
  ExtendGears(record);
}

bool SaveDpiTables(const MouseConfigRecord& record, const fs::path& deviceFolder) {
  const fs::path file = DeviceFeatureFile(deviceFolder);
  const std::string section = ChipResetSection(record.chipIndex);
  bool written = true;
  for (int p = 0; p < kProfileCount; ++p) {
    const auto& levels = record.dpiProfiles[p].levels;
    if (levels.empty()) continue;
    std::string list;
    for (size_t j = 0; j < levels.size() && j < kDpiLevelCount; ++j) {
      if (j > 0) list += ',';
      const auto it = record.gearTable.dpiText.find(levels[j].gear);
      if (it != record.gearTable.dpiText.end()) list += it->second;
    }
    written &= IniWriteString(file, section, kSavedDpiListPrefix + std::to_string(p), list);
  }
  return written;
}

void LoadDpiTables(MouseConfigRecord& record, const fs::path& deviceFolder, std::string_view prefix) {
  const IniSnapshot description = IniSnapshot::Read(DeviceFeatureFile(deviceFolder));
  const std::string section = ChipResetSection(record.chipIndex);
  for (int p = 0; p < kProfileCount; ++p) {
    auto& levels = record.dpiProfiles[p].levels;
    const auto fields =
        SplitString(description.String(section, std::string(prefix) + std::to_string(p)), ",");
    for (size_t j = 0; j < fields.size() && j < levels.size() && j < kDpiLevelCount; ++j) {
      if (fields[j].empty()) continue;
      if (const int gear = GearOfDpiText(record.gearTable, fields[j])) levels[j].gear = gear;
    }
  }
}

}  // namespace mousecfg
