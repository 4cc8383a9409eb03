#include <algorithm>
#include <array>
#include <string>

#include "device/dispatch/device_commands.h"
#include "device/dispatch/request_dispatch.h"
#include "device/dispatch/request_rules.h"
#include "device/macro/macro_stream.h"

namespace mousecfg {
namespace {

// Writes that send bytes of the request block as they stand.
struct PlainWrite {
  std::uint8_t kind;
  int subKind;
  std::uint8_t command;
  std::uint8_t sentSubKind;
  std::size_t dataOffset;
  std::size_t length;
};

constexpr PlainWrite kPlainWrites[] = {
    {ReqDeviceParam, 2, 0x02, 2, kParamProfileAt, 1},  // select profile
    {ReqDeviceParam, 3, 0x02, 3, kParamSleepAt, 2},    // sleep time, low byte first
    {ReqDeviceParam, 5, 0x02, 5, kParamSensorAt, 1},
    {ReqDeviceParam, 6, 0x02, 6, kParamLiftOffAt, 1},
    {ReqReportRate, kAnySubKind, 0x03, 0, kRateDivisorAt, 1},
    {ReqMiscOption, 1, 0x0A, 1, kOptionOneAt, 1},
    {ReqMiscOption, 5, 0x0A, 5, kOptionFiveAt, 1},
    {ReqMiscOption, 6, 0x0A, 6, kMoveWakeAt, 1},
    {ReqInfoA, 1, 0x70, 1, kInfoShortAt, kInfoShortSize},
    {ReqInfoA, 2, 0x70, 2, kInfoLongAt, kInfoLongSize},
    {ReqInfoB, kAnySubKind, 0x71, 1, kInfoShortAt, kInfoShortSize},
};

// The stamp of the block's profile at value profile * 2, high byte first. A profile past the
// four stamps has none to send: nothing goes out.
int WriteProfileStamp(DeviceLink& link, const DeviceRequestBlock& request) {
  const DeviceParamFields fields = DeviceParamFieldsOf(request);
  if (fields.profile >= kStampCount) return 0;
  const std::uint16_t stamp = fields.stamps[fields.profile];
  const std::uint8_t payload[2] = {static_cast<std::uint8_t>(stamp >> 8),
                                   static_cast<std::uint8_t>(stamp & 0xFF)};
  return link.SendDeviceCommand(0x02, 1, static_cast<std::uint8_t>(fields.profile * 2), 2, payload);
}

// Enable mask, current level plus 1, the low 16 bits of each sensor code and of the multiplier
// word, low byte first.
int WriteDpiTable(DeviceLink& link, const DeviceRequestBlock& request) {
  const DpiTableFields fields = DpiTableFieldsOf(request);
  std::uint8_t payload[20] = {fields.enableMask, static_cast<std::uint8_t>(fields.currentLevel + 1)};
  for (int k = 0; k < kDpiLevelCount; ++k) {
    payload[2 + 2 * k] = static_cast<std::uint8_t>(fields.sensorCodes[k]);
    payload[3 + 2 * k] = static_cast<std::uint8_t>(fields.sensorCodes[k] >> 8);
  }
  payload[18] = static_cast<std::uint8_t>(fields.multipliers);
  payload[19] = static_cast<std::uint8_t>(fields.multipliers >> 8);
  return link.SendDeviceCommand(0x06, 0, 0, sizeof payload, payload);
}

int WriteDpiColors(DeviceLink& link, const DeviceRequestBlock& request) {
  const DpiColorFields fields = DpiColorFieldsOf(request);
  std::uint8_t payload[24] = {};
  for (int k = 0; k < kDpiLevelCount; ++k) PutWireColor(payload + 3 * k, fields.colors[k]);
  return link.SendDeviceCommand(0x07, 0, 0, sizeof payload, payload);
}

int OpenDevice(DeviceLink& link, const DeviceRequestBlock& request) {
  const OpenFields fields = OpenFieldsOf(request);
  return link.OpenHidDevice(fields.productId, fields.vendorId, fields.productName);
}

int WriteKeyActionRequest(DeviceLink& link, const DeviceRequestBlock& request) {
  const KeyActionFields fields = KeyActionFieldsOf(request);
  return WriteKeyAction(link, fields.keyIndex, fields.action, fields.bank);
}

int WriteMacroRequest(DeviceLink& link, const DeviceRequestBlock& request) {
  const MacroFields fields = MacroFieldsOf(request);
  return WriteMacroToDevice(link, fields.slot, fields.record);
}

// 1 when the library took the call, whatever it answered: the outcome comes as an event.
int ConnectBle(DeviceLink& link, const DeviceRequestBlock& request) {
  IBleLink* ble = link.BleLibrary();
  if (ble == nullptr) return 0;
  return ble->Connect(request.LinkDeviceNames, request.LinkEventSink, request.LinkMessageNumber) ? 1 : 0;
}

int DisconnectBle(DeviceLink& link) {
  IBleLink* ble = link.BleLibrary();
  return ble != nullptr ? ble->Disconnect().value_or(0) : 0;
}

}  // namespace

int ExecuteWriteRequest(DeviceLink& link) {
  link.BeginRequest();
  const DeviceRequestBlock& request = link.DeviceRequest;
  if (const PlainWrite* write = FindRequestRule(kPlainWrites, request)) {
    return link.SendDeviceCommand(write->command, write->sentSubKind, 0, write->length,
                                  RequestBytes(request, write->dataOffset, write->length).data());
  }
  switch (request.Kind) {
    case ReqOpenDevice:
      return OpenDevice(link, request);
    case ReqLink:
      return ConnectBle(link, request);
    case ReqDeviceParam:
      return request.SubKind == kParamStampSubKind ? WriteProfileStamp(link, request) : 0;
    case ReqKeyAction:
    case ReqExtraKeyAction:
      return WriteKeyActionRequest(link, request);
    case ReqDpiTable:
      return WriteDpiTable(link, request);
    case ReqDpiColors:
      return WriteDpiColors(link, request);
    case ReqLighting:
      return WriteLighting(link, LightingFieldsOf(request));
    case ReqMacro:
      return WriteMacroRequest(link, request);
    case ReqCloseDevice:
      return link.CloseHidDevice();
    case ReqBleDisconnect:
      return DisconnectBle(link);
    default:
      return 0;
  }
}

}  // namespace mousecfg
