#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "device/dispatch/device_commands.h"
#include "device/dispatch/request_dispatch.h"
#include "device/dispatch/request_rules.h"
#include "device/macro/macro_stream.h"

namespace mousecfg {
namespace {

enum class OnBle {
  kSendOnly,      // send the read, wait 80 ms, give 1; the answer comes as a Bluetooth event
  kSendOnlyLong,  // the same with a 160 ms wait
  kPollHid,       // as on HID: the command goes out as text, the HID handle is polled
};

// Answer bytes (32, whatever the length byte says) and the length byte.
using Store = void (*)(DeviceRequestBlock&, std::span<const std::uint8_t> answer, std::size_t answerLength);

struct PlainRead {
  std::uint8_t kind;
  int subKind;
  std::uint8_t command;  // without the read bit
  std::uint8_t sentSubKind;
  std::size_t length;
  OnBle onBle;
  Store store;
};

template <std::size_t At, std::size_t Count>
void CopyTo(DeviceRequestBlock& request, std::span<const std::uint8_t> answer, std::size_t) {
  std::copy_n(answer.begin(), Count, RequestBytes(request, At, Count).begin());
}

// As many bytes as the answer says it has.
template <std::size_t At>
void CopyAnswerTo(DeviceRequestBlock& request, std::span<const std::uint8_t> answer,
                  std::size_t answerLength) {
  const auto field = RequestBytes(request, At, std::min(answerLength, answer.size()));
  std::copy_n(answer.begin(), field.size(), field.begin());
}

void StoreStatus(DeviceRequestBlock& request, std::span<const std::uint8_t> answer, std::size_t) {
  StoreLinkStatusFields(request, {answer[0], answer[1], answer[2]});
}

// Stamps travel high byte first.
void StoreStamps(DeviceRequestBlock& request, std::span<const std::uint8_t> answer, std::size_t) {
  DeviceParamFields fields = DeviceParamFieldsOf(request);
  for (int p = 0; p < kStampCount; ++p)
    fields.stamps[p] = static_cast<std::uint16_t>(answer[2 * p] * 256 + answer[2 * p + 1]);
  StoreDeviceParamFields(request, fields);
}

void StoreDpiTable(DeviceRequestBlock& request, std::span<const std::uint8_t> answer, std::size_t) {
  DpiTableFields fields;
  fields.enableMask = answer[0];
  fields.currentLevel = answer[1] - 1;
  for (int k = 0; k < kDpiLevelCount; ++k)
    fields.sensorCodes[k] = static_cast<std::uint32_t>(answer[2 + 2 * k] | (answer[3 + 2 * k] << 8));
  fields.multipliers = static_cast<std::uint32_t>(answer[18] | (answer[19] << 8));
  StoreDpiTableFields(request, fields);
}

// clang-format off
constexpr PlainRead kPlainReads[] = {
  {ReqLink,        kAnySubKind, 0x01, 0, 3,  OnBle::kSendOnly,     StoreStatus},
  {ReqDeviceParam, 1,           0x02, 1, 8,  OnBle::kSendOnlyLong, StoreStamps},
  {ReqDeviceParam, 2,           0x02, 2, 1,  OnBle::kSendOnly,     CopyTo<kParamProfileAt, 1>},
  {ReqDeviceParam, 3,           0x02, 3, 2,  OnBle::kSendOnly,     CopyTo<kParamSleepAt, 2>},
  {ReqDeviceParam, 4,           0x02, 4, 2,  OnBle::kSendOnly,     CopyTo<kParamPowerDownAt, 2>},
  {ReqDeviceParam, 5,           0x02, 5, 1,  OnBle::kSendOnly,     CopyTo<kParamSensorAt, 1>},
  {ReqDeviceParam, 6,           0x02, 6, 1,  OnBle::kSendOnly,     CopyTo<kParamLiftOffAt, 1>},
  {ReqDeviceParam, 7,           0x02, 7, 1,  OnBle::kPollHid,      CopyTo<kParamChargeCountAt, 1>},
  {ReqReportRate,  kAnySubKind, 0x03, 0, 1,  OnBle::kPollHid,      CopyTo<kRateDivisorAt, 1>},
  {ReqDpiTable,    kAnySubKind, 0x06, 0, 20, OnBle::kSendOnly,     StoreDpiTable},
  {ReqMiscOption,  1,           0x0A, 1, 1,  OnBle::kSendOnly,     CopyTo<kOptionOneAt, 1>},
  {ReqMiscOption,  5,           0x0A, 5, 1,  OnBle::kSendOnly,     CopyTo<kOptionFiveAt, 1>},
  {ReqInfoA,       1,           0x70, 1, 8,  OnBle::kSendOnly,     CopyAnswerTo<kInfoShortAt>},
  {ReqInfoA,       2,           0x70, 2, 16, OnBle::kSendOnly,     CopyAnswerTo<kInfoLongAt>},
  {ReqInfoB,       kAnySubKind, 0x71, 1, 8,  OnBle::kSendOnly,     CopyAnswerTo<kInfoShortAt>},
};
// clang-format on

// Nothing is stored unless the answer came and could be got.
int RunPlainRead(DeviceLink& link, const PlainRead& read) {
  if (link.OnBluetooth() && read.onBle != OnBle::kPollHid) {
    const Millis wait = read.onBle == OnBle::kSendOnlyLong ? 2 * kReplyPollDelay : kReplyPollDelay;
    return SendReadOnly(link, read.command, read.sentSubKind, 0, read.length, wait);
  }
  FeatureReport reply{};
  if (link.ReadCommand(read.command, read.sentSubKind, 0, read.length, reply) == 0) return 0;
  read.store(link.DeviceRequest, std::span<const std::uint8_t>(reply).subspan(kAnswerStart),
             reply[kAnswerLengthByte]);
  return 1;
}

// The command functions change only what they got, so the fields go through them and back.
int ReadKeyActionRequest(DeviceLink& link) {
  DeviceRequestBlock& request = link.DeviceRequest;
  KeyActionFields fields = KeyActionFieldsOf(request);
  const int result =
      ReadKeyAction(link, fields.keyIndex, fields.action, request.Kind == ReqExtraKeyAction ? 1 : 0);
  StoreKeyActionFields(request, fields);
  return result;
}

int ReadDpiColorsRequest(DeviceLink& link) {
  DeviceRequestBlock& request = link.DeviceRequest;
  DpiColorFields fields = DpiColorFieldsOf(request);
  const int result = ReadDpiColors(link, fields.colors);
  StoreDpiColorFields(request, fields);
  return result;
}

// The record is always replaced: by the slot's macro, or by an empty one when the read failed.
int ReadMacroRequest(DeviceLink& link) {
  DeviceRequestBlock& request = link.DeviceRequest;
  const std::uint8_t slot = MacroFieldsOf(request).slot;
  const std::optional<MacroRecord> macro = ReadMacroFromDevice(link, slot);
  StoreMacroFields(request, {slot, macro.value_or(MacroRecord{})});
  return macro ? 1 : 0;
}

int ReadLightingRequest(DeviceLink& link) {
  DeviceRequestBlock& request = link.DeviceRequest;
  LightingFields fields = LightingFieldsOf(request);
  const int result = ReadLighting(link, fields, request.LightingReadPart);
  StoreLightingFields(request, fields);
  return result;
}

}  // namespace

int ExecuteReadRequest(DeviceLink& link) {
  link.BeginRequest();
  if (const PlainRead* read = FindRequestRule(kPlainReads, link.DeviceRequest))
    return RunPlainRead(link, *read);
  switch (link.DeviceRequest.Kind) {
    case ReqKeyAction:
    case ReqExtraKeyAction:
      return ReadKeyActionRequest(link);
    case ReqDpiColors:
      return ReadDpiColorsRequest(link);
    case ReqLighting:
      return ReadLightingRequest(link);
    case ReqMacro:
      return ReadMacroRequest(link);
    default:
      return 0;
  }
}

}  // namespace mousecfg
