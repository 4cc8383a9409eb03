// Filling the image from the configuration record.
#include <algorithm>

#include "device/image/device_image.h"
#include "device/image/key_action.h"
#include "macro/store/macro_store.h"

namespace mousecfg {
namespace {

// 0xAARRGGBB -> 0x00BBGGRR.
int DeviceColor(std::uint32_t argb) {
  return static_cast<int>(((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF));
}

int LiftOffByteOf(int chip, int option) {
  if (chip == 6) return option == 0 ? 0 : option == 1 ? 2 : option;
  if (chip == 7) return option == 0 ? 2 : option == 1 ? 3 : option;
  return 0;
}

int ValueOr0(const std::map<int, int>& map, int key) {
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second;
}

}  // namespace

std::uint8_t ReportRateDivisor(int option) {
  switch (option) {
    case 3:
      return 1;
    case 2:
      return 2;
    case 1:
      return 4;
    default:
      return 8;
  }
}

void DeviceImage::CollectFromConfig(const MouseConfigRecord& record, const MacroStore& macroStore) {
  PowerSaving = record.SavePowerSelect;
  SleepTime = record.SleepTime;
  PdTime = record.PDTime;
  MoveWake = record.MoveWakeEn;
  SmoothLine = record.SmoothLineEn;
  StraightLine = record.StraightLineCorrectEn;
  Ripple = record.RippleCtrlEn;
  SensorByte = static_cast<std::uint8_t>(record.StraightLineCorrectEn + 2 * record.RippleCtrlEn +
                                         128 * record.SmoothLineEn);
  LiftOffByte = LiftOffByteOf(record.chipIndex, record.LODHeight);

  MacroGroups = &macroStore.Groups();
  CurrentProfile = static_cast<std::uint8_t>(record.curporfile);
  CollectKeys(record);

  DeviceModeMap = record.ledModeMap;
  LedModeMask = record.ledModeMask;
  for (int p = 0; p < kProfileCount; ++p) CollectProfile(record, p);
  Stamps = record.profileStamps;
}

void DeviceImage::CollectKeys(const MouseConfigRecord& record) {
  std::array<int, kImageKeySlots> uiCodes{};
  GroupGuidByKey.fill({});
  MacroGuidByKey.fill({});
  const bool fallBack = link_.OnBluetooth() && BleMacroFallback;
  const int maps = std::min<int>(kProfileCount, static_cast<int>(record.keyMaps.size()));
  for (int p = 0; p < maps; ++p) {
    for (const auto& [name, entry] : record.keyMaps[p]) {
      const int n = KeyButtonIndex(name);
      if (n < 0 || n >= kImageKeyCount) continue;
      const int slot = n + kImageKeyCount * p;
      uiCodes[slot] =
          fallBack && IsUserMacroCode(entry.functionCode) ? entry.defaultCode : entry.functionCode;
      GroupGuidByKey[slot] = entry.grpGuid;
      MacroGuidByKey[slot] = entry.macGuid;
    }
  }
  BleMacroFallback = false;

  KeyNum = std::clamp(record.KeyNum, 0, kImageKeyCount);
  MaxKeyNum = record.MaxKeyNum;
  for (auto& codes : KeyCodes) codes.fill(0);
  KeyPosition.fill(-1);
  for (int i = 0; i < KeyNum; ++i) {
    const int m = record.keyPositions[i] - 1;
    if (m < 0 || m >= kImageKeyCount) continue;  // the device has no such position
    KeyPosition[i] = m;
    for (int p = 0; p < kProfileCount; ++p) {
      KeyCodes[p][m] = uiCodes[i + kImageKeyCount * p];
      if (i == CurrentKey && p == CurrentProfile) CurrentKeyPosition = m;
    }
  }
}

void DeviceImage::CollectProfile(const MouseConfigRecord& record, int p) {
  const DpiProfile& dpi = record.dpiProfiles[p];
  CurrentDpiLevel[p] = static_cast<std::uint8_t>(dpi.cruseldpi);
  FireValue[p] = dpi.firevalue;
  RateDivisor[p] = link_.OnBluetooth() ? 8 : ReportRateDivisor(dpi.rateusbvalue);

  const int mode = record.ledModes[p][0].curselmode;
  if (const auto mapped = DeviceModeMap.find(mode); mapped != DeviceModeMap.end())
    LedModeByte[p] = static_cast<std::uint8_t>((mapped->second & 0xFF) | (PowerSaving << 6));
  if (mode >= 0 && mode < kLedModeCount) {
    const LedModeSettings& led = record.ledModes[p][mode];
    LedBrightness[p] = 6 - led.brightnessvalue;
    LedSpeed[p] = static_cast<std::uint8_t>(led.frequencyvalue);
    LedDirection[p] = led.directionsel;
    int mask = 0;
    for (int k = 0; k < kLedColourCount; ++k) {
      const LedColorSlot slot = k < static_cast<int>(led.colours.size()) ? led.colours[k] : LedColorSlot{};
      LedColor[k][p] = DeviceColor(slot.colour);
      mask += slot.enabled << k;
    }
    LedColorMask[p] = static_cast<std::uint8_t>(mask);
  }

  for (int k = 0; k < kDpiLevelCount; ++k) {
    const DpiLevel level = k < static_cast<int>(dpi.levels.size()) ? dpi.levels[k] : DpiLevel{};
    DpiSensorCode[k][p] = ValueOr0(record.gearTable.sensorCode, level.gear);
    DpiMultiplier[k][p] = ValueOr0(record.gearTable.multiplier, level.gear);
    DpiEnabled[k][p] = level.enabled;
    DpiColor[k][p] = DeviceColor(level.colour);
  }
}

}  // namespace mousecfg
