// Writing the image to the device and reading its state back.
#include <algorithm>
#include <mutex>
#include <string>

#include "config/model/mouse_config_model.h"
#include "device/dispatch/device_commands.h"
#include "device/dispatch/request_dispatch.h"
#include "device/image/device_image.h"
#include "device/image/key_action.h"
#include "device/macro/macro_stream.h"
#include "platform/debug/debug_output.h"

namespace mousecfg {
namespace {

constexpr int kMainBankPositions = 12;  // device positions the main bank is written for
constexpr int kExtraKeyPosition0 = 18;  // the device position of extra key 0; others go to 1
constexpr int kLightingPowerSavingBit = 0x40;

// The report-rate option whose divisor the device holds; 0 for a divisor no option has.
int ReportRateOption(std::uint8_t divisor) {
  for (int option = 3; option > 0; --option) {
    if (ReportRateDivisor(option) == divisor) return option;
  }
  return 0;
}

}  // namespace

SettingWrite SettingWriteOf(int result) { return result > 0 ? SettingWrite::kDone : SettingWrite::kFailed; }

void DeviceImage::BeginRun() {
  runRoute_ = link_.Route();
  deviceGone_ = false;
}

SettingWrite DeviceImage::SendSetting(int kind, int profile, int subKind) {
  std::lock_guard lock(link_.RequestMutex);
  if (FoundDeviceGone()) {
    deviceGone_ = true;
    return SettingWrite::kDeviceGone;
  }
  macroActionResult_ = 1;
  macroActionFoundGone_ = false;
  switch (StageSetting(kind, profile, subKind)) {
    case Staged::kNothing:
    case Staged::kNoCommand:
      return SettingWrite::kNothingToSend;
    case Staged::kWrite:
      break;
  }
  // A key's macro has nowhere to go once its action found the mouse gone.
  const int result = macroActionFoundGone_ ? 0 : ExecuteWriteRequest(link_);
  deviceGone_ = macroActionFoundGone_ || link_.RequestFoundDeviceGone();
  if (deviceGone_) return SettingWrite::kDeviceGone;
  return SettingWriteOf(macroActionResult_ > 0 ? result : macroActionResult_);
}

// Stages the request of one row and gives whether it is to be sent. Only the fields of the row
// change; the rest of the block keeps what earlier requests left there.
DeviceImage::Staged DeviceImage::StageSetting(int kind, int p, int subKind) {
  if (!IsProfileIndex(p)) return Staged::kNothing;
  DeviceRequestBlock& r = link_.DeviceRequest;
  switch (kind) {
    case ReqDeviceParam: {
      DeviceParamFields fields = DeviceParamFieldsOf(r);
      fields.profile = static_cast<std::uint8_t>(p);
      switch (subKind) {
        case kParamStampSubKind:
          fields.stamps[p] = Stamps[p];
          break;
        case kParamProfileSubKind:
          break;
        case kParamSleepSubKind:
          fields.sleepSeconds = static_cast<std::uint16_t>(SleepTime * 60);
          break;
        case kParamPowerDownSubKind:
          fields.powerDownSeconds = static_cast<std::uint16_t>(PdTime * 60);
          break;
        case kParamSensorSubKind:
          fields.sensor = SensorByte;
          break;
        case kParamLiftOffSubKind:
          fields.liftOff = static_cast<std::uint8_t>(LiftOffByte);
          break;
        default:
          return Staged::kNothing;
      }
      StoreDeviceParamFields(r, fields);
      r.SubKind = static_cast<std::uint8_t>(subKind);
      r.Kind = ReqDeviceParam;
      return subKind == kParamPowerDownSubKind ? Staged::kNoCommand : Staged::kWrite;
    }
    case ReqReportRate:
      StoreReportRateFields(r, {RateDivisor[p]});
      break;
    case ReqKeyAction:
      if (CurrentKeyPosition < 0 || CurrentKeyPosition >= kMainBankPositions) return Staged::kNothing;
      StageKeyRequest(ReqKeyAction, CurrentKeyPosition, 0);
      EncodeKeyAction(KeyCodes[p][CurrentKeyPosition], p);
      return Staged::kWrite;
    case ReqExtraKeyAction:
      if (CurrentKeyPosition < 0 || CurrentKeyPosition >= kImageKeyCount) return Staged::kNothing;
      StageKeyRequest(ReqExtraKeyAction, CurrentKeyPosition == kExtraKeyPosition0 ? 0 : 1, 1);
      EncodeKeyAction(KeyCodes[p][CurrentKeyPosition], p);
      return Staged::kWrite;
    case ReqDpiTable: {
      DpiTableFields fields;
      for (int k = 0; k < kDpiLevelCount; ++k) {
        fields.enableMask = static_cast<std::uint8_t>(fields.enableMask + (DpiEnabled[k][p] << k));
        fields.multipliers += static_cast<std::uint32_t>(DpiMultiplier[k][p]) << (2 * k);
        fields.sensorCodes[k] = static_cast<std::uint32_t>(DpiSensorCode[k][p]);
      }
      fields.currentLevel = CurrentDpiLevel[p];
      StoreDpiTableFields(r, fields);
      break;
    }
    case ReqDpiColors: {
      DpiColorFields fields;
      for (int k = 0; k < kDpiLevelCount; ++k) fields.colors[k] = static_cast<std::uint32_t>(DpiColor[k][p]);
      StoreDpiColorFields(r, fields);
      break;
    }
    case ReqLighting: {
      LightingFields fields;
      fields.modeByte = LedModeByte[p];
      fields.speed = LedSpeed[p];
      fields.direction = static_cast<std::uint8_t>(LedDirection[p]);
      fields.brightness = static_cast<std::uint8_t>(LedBrightness[p]);
      fields.colorEnableMask = LedColorMask[p];
      fields.modeMask = LedModeMask;
      for (int k = 0; k < kLedColourCount; ++k) fields.colors[k] = static_cast<std::uint32_t>(LedColor[k][p]);
      StoreLightingFields(r, fields);
      break;
    }
    case ReqMiscOption: {
      MiscOptionFields fields = MiscOptionFieldsOf(r);
      if (subKind == kOptionOneSubKind) {
        fields.optionOne = static_cast<std::uint8_t>(MaxKeyNum);
      } else if (subKind == kMoveWakeSubKind) {
        fields.moveWake = static_cast<std::uint8_t>(MoveWake);
      } else {
        return Staged::kNothing;
      }
      StoreMiscOptionFields(r, fields);
      r.SubKind = static_cast<std::uint8_t>(subKind);
      break;
    }
    default:  // kind 8 among them: a macro goes out only behind its key action
      return Staged::kNothing;
  }
  r.Kind = static_cast<std::uint8_t>(kind);
  return Staged::kWrite;
}

// A key action request with its action cleared.
void DeviceImage::StageKeyRequest(int kind, int index, int bank) {
  DeviceRequestBlock& r = link_.DeviceRequest;
  r.Kind = static_cast<std::uint8_t>(kind);
  StoreKeyActionFields(r, {.keyIndex = static_cast<std::uint8_t>(index), .action = {}, .bank = bank});
}

int DeviceImage::EncodeKeyAction(KeyFunctionCode code, int profile) {
  DeviceRequestBlock& r = link_.DeviceRequest;
  KeyActionFields key = KeyActionFieldsOf(r);
  key.action = {};
  StoreKeyActionFields(r, key);
  if (IsBuiltinMacroCode(code)) {
    const bool otherKey = code < kFirstShortcutMacroCode;
    const std::vector<MacroItem>& list = otherKey ? OtherKeyMac : ShortCutMac;
    const std::size_t index = otherKey ? code - kFirstBuiltinMacroCode : code - kFirstShortcutMacroCode;
    if (index >= list.size()) return 0;
    MacroRecord macro = list[index].body;
    if (code == kFirstBuiltinMacroCode + 1 || code == kFireKeyCode) macro = TranslateMacroForDevice(macro);
    if (code != kFireKeyCode) return SendMacroKey(0, macro);
    const std::int64_t fire = IsProfileIndex(profile) ? FireValue[profile] : 0;
    for (int step = 0; step < std::min<int>(macro.num, MaxMacroSteps); ++step) {
      macro.macDly[step] =
          static_cast<std::uint32_t>(std::clamp<std::int64_t>(macro.macDly[step] + fire, 0, UINT32_MAX));
    }
    FirePending = false;
    return SendMacroKey(1, macro);
  }
  if (IsUserMacroCode(code)) {
    const MacroItem* macro = FindUserMacro(profile);
    if (macro == nullptr || macro->body.num == 0) return 0;  // the key gets no function
    return SendMacroKey(MacroActionLoopMode(macro->body.rptType), TranslateMacroForDevice(macro->body));
  }
  key.action = code < 0 ? DeviceKeyAction{} : FixedKeyAction(code);
  StoreKeyActionFields(r, key);
  return 1;
}

// The macro action goes out at once; the block then holds the macro for the key's slot.
int DeviceImage::SendMacroKey(std::uint8_t loopMode, const MacroRecord& record) {
  DeviceRequestBlock& r = link_.DeviceRequest;
  KeyActionFields key = KeyActionFieldsOf(r);
  key.action = {kMacroActionType, loopMode, key.keyIndex, 0};
  StoreKeyActionFields(r, key);
  macroActionResult_ = ExecuteWriteRequest(link_);
  macroActionFoundGone_ = link_.RequestFoundDeviceGone();
  r.Kind = ReqMacro;
  StoreMacroFields(r, {key.keyIndex, record});
  return record.num > 0 ? 1 : 0;
}

// The macro the current UI key of the profile is bound to, by group and macro GUID; when GUIDs
// repeat, the last match counts.
const MacroItem* DeviceImage::FindUserMacro(int profile) const {
  if (MacroGroups == nullptr || !IsProfileIndex(profile) || CurrentKey < 0 || CurrentKey >= kImageKeyCount)
    return nullptr;
  const std::string& groupGuid = GroupGuidByKey[CurrentKey + kImageKeyCount * profile];
  const std::string& macroGuid = MacroGuidByKey[CurrentKey + kImageKeyCount * profile];
  const MacroItem* found = nullptr;
  for (const MacroGroup& group : *MacroGroups) {
    if (group.guid != groupGuid) continue;
    for (const MacroItem& macro : group.macros) {
      if (macro.guid == macroGuid) found = &macro;
    }
  }
  return found;
}

SettingWrite DeviceImage::SendTimes(int times, int kind, int p, int subKind) {
  SettingWrite outcome = SettingWrite::kFailed;
  for (int i = 0; i < times; ++i) {
    const SettingWrite write = SendSetting(kind, p, subKind);
    if (write == SettingWrite::kDeviceGone) {
      DebugOutput("the mouse is gone: kind " + std::to_string(kind) + " sub-kind " + std::to_string(subKind) +
                  " and the rest of the write not sent");
      return write;
    }
    outcome = std::max(outcome, write);
  }
  if (outcome == SettingWrite::kFailed) {
    DebugOutput("setting not written: kind " + std::to_string(kind) + " sub-kind " + std::to_string(subKind) +
                " profile " + std::to_string(p));
  }
  return outcome;
}

bool DeviceImage::InitApply() {
  const int p = CurrentProfile;
  DebugOutput("writing the whole of profile " + std::to_string(p) + " to the mouse");
  bool allWritten = true;
  const auto send = [&](int kind, int subKind = 0) {
    if (deviceGone_) return;
    allWritten = Written(SendTimes(RepeatCount, kind, p, subKind)) && allWritten;
  };
  const auto sendKeys = [&] {
    for (int i = 0; i < KeyNum && !deviceGone_; ++i) {
      CurrentKeyPosition = KeyPosition[i];
      CurrentKey = i;
      const bool validPosition = CurrentKeyPosition >= 0;
      if (!KeysOnly && link_.OnBluetooth() && validPosition &&
          IsUserMacroCode(KeyCodes[p][CurrentKeyPosition]))
        continue;
      send(ReqKeyAction);
    }
  };
  if (KeysOnly) {
    sendKeys();
    return allWritten;
  }
  send(ReqDeviceParam, kParamProfileSubKind);
  send(ReqDeviceParam, kParamStampSubKind);
  if (!link_.OnBluetooth()) send(ReqReportRate);
  sendKeys();
  send(ReqDpiTable);
  send(ReqDpiColors);
  send(ReqLighting);
  send(ReqDeviceParam, kParamSleepSubKind);
  send(ReqDeviceParam, kParamSensorSubKind);
  send(ReqDeviceParam, kParamLiftOffSubKind);
  send(ReqMiscOption, kMoveWakeSubKind);
  return allWritten && !deviceGone_;
}

int DeviceImage::ReadRequest(std::uint8_t kind) {
  link_.DeviceRequest.Kind = kind;
  return ExecuteReadRequest(link_);
}

void DeviceImage::ReadBackState() {
  std::lock_guard lock(link_.RequestMutex);
  DeviceRequestBlock& r = link_.DeviceRequest;
  if (ReadRequest(ReqLighting) != 0) {
    LightingFields lighting = LightingFieldsOf(r);
    lighting.modeByte &= static_cast<std::uint8_t>(~kLightingPowerSavingBit);
    StoreLightingFields(r, lighting);
    const auto found = std::find_if(DeviceModeMap.begin(), DeviceModeMap.end(),
                                    [&](const auto& entry) { return entry.second == lighting.modeByte; });
    if (found != DeviceModeMap.end()) LedModeRead = found->first;
  } else {
    LedModeRead = -1;
  }
  DpiLevelRead = ReadRequest(ReqDpiTable) != 0 ? DpiTableFieldsOf(r).currentLevel : -1;
  RateOptionRead = ReadRequest(ReqReportRate) != 0 ? ReportRateOption(ReportRateFieldsOf(r).divisor) : -1;
}

int DeviceImage::DisconnectBle() {
  std::lock_guard lock(link_.RequestMutex);
  link_.DeviceRequest.Kind = ReqBleDisconnect;
  return ExecuteWriteRequest(link_);
}

}  // namespace mousecfg
