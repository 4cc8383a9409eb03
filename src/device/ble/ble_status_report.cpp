#include "device/ble/ble_status_report.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <span>

#include "device/dispatch/device_commands.h"
#include "device/dispatch/request_dispatch.h"
#include "platform/text/hex.h"

namespace mousecfg {
namespace {

constexpr std::uint8_t kChargingBit = 0x80;
constexpr int kMaxDpiLevelByte = kDpiLevelCount;  // the current level plus 1
constexpr int kBrightnessSteps = 6;               // brightness byte = 6 - brightnessvalue
constexpr int kSleepSecondsDefault = 60;
constexpr int kSleepSecondsMin = 60;
constexpr int kSleepSecondsMax = 3600;
constexpr int kMaxLedSpeed = 7;

struct Answer {
  const BleAnswerTargets& page;
  std::span<const std::uint8_t> a;  // the answer's own bytes
  bool batteryPending;
  BleStatusUpdate update;

  MouseConfigRecord& Record() const { return page.config.record; }
  int Word(std::size_t low) const { return a[low] | (a[low + 1] << 8); }
  // 0xFF000000 plus the colour the answer holds as G, R, B at `at`.
  std::uint32_t Colour(std::size_t at) const {
    return 0xFF000000u | (static_cast<std::uint32_t>(a[at + 1]) << 16) | (a[at] << 8) | a[at + 2];
  }
  // The page's current profile, when it indexes the record.
  std::optional<int> Profile() const {
    const int p = page.currentProfile;
    return IsProfileIndex(p) ? std::optional<int>(p) : std::nullopt;
  }
};

void TakeLinkState(Answer& x) {
  x.page.config.TakeChipIndex(x.a[2]);  // also reads the device description again
  x.update.refreshAdvancedPage = true;
  x.update.dpiToastMax = x.Record().DPI_GEAR_NUM;
  x.update.inCharge = (x.a[1] & kChargingBit) != 0;
  if (x.batteryPending) x.update.battery = BatteryOfStatusByte(x.a[1]);
  x.update.showSensorOptionsByChip = true;
}

// Device parameters by the request block's sub-kind.
void TakeDeviceParam(Answer& x) {
  std::lock_guard lock(x.page.link.RequestMutex);
  DeviceRequestBlock& request = x.page.link.DeviceRequest;
  MouseConfigRecord& record = x.Record();
  switch (request.SubKind) {
    case kParamStampSubKind:  // high byte first
      for (int j = 0; j < kStampCount; ++j)
        x.page.deviceStamps[j] = static_cast<std::uint16_t>(x.a[2 * j] * 256 + x.a[2 * j + 1]);
      break;
    case kParamProfileSubKind:  // the mouse's current profile
      x.page.currentProfile = ProfileIndexOrFirst(x.a[0]);
      break;
    case kParamSleepSubKind: {  // in seconds
      int seconds = x.Word(0);
      if (seconds < kSleepSecondsMin || seconds > kSleepSecondsMax) seconds = kSleepSecondsDefault;
      record.SleepTime = seconds / 60;
      break;
    }
    case kParamPowerDownSubKind: {  // kept in the request block as the cable read keeps it
      DeviceParamFields fields = DeviceParamFieldsOf(request);
      fields.powerDownSeconds = static_cast<std::uint16_t>(x.Word(0));
      StoreDeviceParamFields(request, fields);
      break;
    }
    case kParamSensorSubKind:  // its smooth-line bit 7 is not taken
      record.StraightLineCorrectEn = x.a[0] & 1;
      record.RippleCtrlEn = (x.a[0] >> 1) & 1;
      break;
    case kParamLiftOffSubKind:
      record.LODHeight = x.a[0];
      break;
    default:
      break;
  }
}

void TakeExtraKeyAction(Answer& x) {
  std::lock_guard lock(x.page.link.RequestMutex);
  DeviceRequestBlock& request = x.page.link.DeviceRequest;
  KeyActionFields fields = KeyActionFieldsOf(request);
  std::copy_n(x.a.begin(), kKeyActionSize, fields.action.begin());
  StoreKeyActionFields(request, fields);
}

// The last gear (in ascending order) with the sensor code and multiplier index.
std::optional<int> GearOf(const DpiGearTable& table, int sensorCode, int multiplier) {
  std::optional<int> found;
  for (const auto& [gear, code] : table.sensorCode) {
    if (code != sensorCode) continue;
    const auto m = table.multiplier.find(gear);
    if ((m == table.multiplier.end() ? 0 : m->second) == multiplier) found = gear;
  }
  return found;
}

void TakeDpiTable(Answer& x) {
  const auto p = x.Profile();
  if (!p) return;
  DpiProfile& profile = x.Record().dpiProfiles[*p];
  if (x.a[1] >= 1 && x.a[1] <= kMaxDpiLevelByte) profile.cruseldpi = x.a[1] - 1;
  const int multipliers = x.Word(18);
  const int levels = std::min<int>(kDpiLevelCount, static_cast<int>(profile.levels.size()));
  for (int j = 0; j < levels; ++j) {
    DpiLevel& level = profile.levels[j];
    level.enabled = (x.a[0] >> j) & 1;
    const auto gear = GearOf(x.Record().gearTable, x.Word(2 + 2 * j), (multipliers >> (2 * j)) & 3);
    if (gear) level.gear = *gear;
  }
}

void TakeDpiColours(Answer& x) {
  const auto p = x.Profile();
  if (!p) return;
  std::vector<DpiLevel>& levels = x.Record().dpiProfiles[*p].levels;
  const int count = std::min<int>(kDpiLevelCount, static_cast<int>(levels.size()));
  for (int j = 0; j < count; ++j) levels[j].colour = x.Colour(3 * j);
}

// The header: the mode byte (bit 6, power saving, cleared above 0x89) goes to the request block,
// and the read of its mode block is sent at once.
void TakeLightingHeader(Answer& x, DeviceRequestBlock& request) {
  std::uint8_t mode = x.a[0];
  if (mode > 0x89) mode &= 0xBF;
  LightingFields fields = LightingFieldsOf(request);
  fields.modeByte = mode;
  StoreLightingFields(request, fields);
  if (mode >= 0x81 && mode <= 0x89) {
    MouseConfigRecord& record = x.Record();
    record.ledModeMask = static_cast<std::uint16_t>(x.Word(1));
    const auto found = std::find_if(record.ledModeMap.begin(), record.ledModeMap.end(),
                                    [&](const auto& entry) { return entry.second == mode; });
    if (found != record.ledModeMap.end() && found->first >= 0 && found->first < kLedModeCount)
      x.page.currentLedMode = found->first;
  }
  request.Kind = ReqLighting;
  request.LightingReadPart = kLightingModeBlockPart;
  ExecuteReadRequest(x.page.link);
}

// The block of the page's current lighting mode; a speed byte of 0 or above 7 stores nothing.
void TakeLightingModeBlock(Answer& x) {
  const auto p = x.Profile();
  const int m = x.page.currentLedMode;
  if (!p || m < 0 || m >= kLedModeCount) return;
  const std::uint8_t speed = x.a[0];
  if (speed < 1 || speed > kMaxLedSpeed) return;
  LedModeSettings& led = x.Record().ledModes[*p][m];
  led.frequencyvalue = speed;
  led.directionsel = x.a[1];
  if (x.a[2] <= kBrightnessSteps) led.brightnessvalue = kBrightnessSteps - x.a[2];
  const int slots = std::min<int>(kLedColourCount, static_cast<int>(led.colours.size()));
  for (int j = 0; j < slots; ++j) {
    led.colours[j].enabled = (x.a[3] >> j) & 1;
    led.colours[j].colour = x.Colour(4 + 3 * j);
  }
}

void TakeLighting(Answer& x) {
  std::unique_lock lock(x.page.link.RequestMutex);
  DeviceRequestBlock& request = x.page.link.DeviceRequest;
  if (request.LightingReadPart == kLightingHeaderPart) {
    TakeLightingHeader(x, request);
  } else if (request.LightingReadPart == kLightingModeBlockPart) {
    lock.unlock();
    TakeLightingModeBlock(x);
  }
}

void TakeOption(Answer& x) {
  std::lock_guard lock(x.page.link.RequestMutex);
  DeviceRequestBlock& request = x.page.link.DeviceRequest;
  MiscOptionFields fields = MiscOptionFieldsOf(request);
  if (request.SubKind == kOptionOneSubKind) fields.optionOne = x.a[0];
  if (request.SubKind == kOptionFiveSubKind) fields.optionFive = x.a[0];
  StoreMiscOptionFields(request, fields);
}

using AnswerHandler = void (*)(Answer&);

// By request kind 0..15; kinds without a handler carry nothing the program uses.
constexpr std::array<AnswerHandler, 16> kAnswerHandlers = {
    nullptr,      TakeLinkState,  TakeDeviceParam, nullptr,      nullptr,    TakeExtraKeyAction,
    TakeDpiTable, TakeDpiColours, nullptr,         TakeLighting, TakeOption, nullptr,
    nullptr,      nullptr,        nullptr,         nullptr,
};

}  // namespace

BleStatusUpdate HandleBleStatusReport(const BleAnswerTargets& page, std::string_view text, int kind,
                                      bool batteryPending) {
  std::array<std::uint8_t, kBleAnswerBufferSize> buffer{};
  HexTextToBytes(text, buffer);
  Answer answer{page, std::span<const std::uint8_t>(buffer).subspan(kAnswerStart), batteryPending, {}};
  const AnswerHandler handler = kAnswerHandlers[static_cast<unsigned>(kind) & 0x0F];
  if (handler != nullptr) handler(answer);
  return answer.update;
}

}  // namespace mousecfg
