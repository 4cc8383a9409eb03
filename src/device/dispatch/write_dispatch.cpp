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
    {ReqDeviceParam, 2, 0x02, 2, 0, 1},   // select profile
    {ReqDeviceParam, 3, 0x02, 3, 10, 2},  // sleep time, low byte first
    {ReqDeviceParam, 5, 0x02, 5, 14, 1},  // sensor byte
    {ReqDeviceParam, 6, 0x02, 6, 15, 1},  // lift-off byte
    {ReqReportRate, kAnySubKind, 0x03, 0, 0, 1},
    {ReqMiscOption, 1, 0x0A, 1, 0, 1},
    {ReqMiscOption, 5, 0x0A, 5, 4, 1},
    {ReqMiscOption, 6, 0x0A, 6, 5, 1},  // move to wake
    {ReqInfoA, 1, 0x70, 1, 0, 8},
    {ReqInfoA, 2, 0x70, 2, 8, 16},
    {ReqInfoB, kAnySubKind, 0x71, 1, 0, 8},
};

// The stamp of profile Data 0 at value profile * 2, high byte first.
int WriteProfileStamp(DeviceLink& link, const DeviceRequestBlock& request) {
  const std::uint8_t profile = request.Data[0];
  const std::uint16_t stamp = request.Read16(2 + 2 * profile);
  const std::uint8_t payload[2] = {static_cast<std::uint8_t>(stamp >> 8),
                                   static_cast<std::uint8_t>(stamp & 0xFF)};
  return link.SendDeviceCommand(0x02, 1, static_cast<std::uint8_t>(profile * 2), 2, payload);
}

int WriteDpiTable(DeviceLink& link, const DeviceRequestBlock& request) {
  std::uint8_t payload[20] = {request.Data[0], request.Data[36]};
  for (int k = 0; k < kDpiLevelCount; ++k) {
    payload[2 + 2 * k] = request.Data[4 + 4 * k];
    payload[3 + 2 * k] = request.Data[5 + 4 * k];
  }
  payload[18] = request.Data[40];
  payload[19] = request.Data[41];
  return link.SendDeviceCommand(0x06, 0, 0, sizeof payload, payload);
}

int WriteDpiColors(DeviceLink& link, const DeviceRequestBlock& request) {
  std::uint8_t payload[24] = {};
  for (int k = 0; k < kDpiLevelCount; ++k) PutWireColor(payload + 3 * k, request.Read32(4 * k));
  return link.SendDeviceCommand(0x07, 0, 0, sizeof payload, payload);
}

int OpenDevice(DeviceLink& link, const DeviceRequestBlock& request) {
  const auto nameEnd = std::find(request.Data.begin(), request.Data.begin() + 100, 0);
  const std::string name(request.Data.begin(), nameEnd);
  return link.OpenHidDevice(static_cast<int>(request.Read32(100)), static_cast<int>(request.Read32(104)),
                            name);
}

int ConnectBle(DeviceLink& link, const DeviceRequestBlock& request) {
  if (IBleLink* ble = link.BleLibrary()) {
    ble->Connect(request.LinkDeviceNames, request.LinkEventSink, request.LinkMessageNumber);
  }
  return 0;
}

int DisconnectBle(DeviceLink& link) {
  IBleLink* ble = link.BleLibrary();
  return ble != nullptr ? ble->Disconnect().value_or(0) : 0;
}

}  // namespace

int ExecuteWriteRequest(DeviceLink& link) {
  const DeviceRequestBlock& request = link.DeviceRequest;
  if (const PlainWrite* write = FindRequestRule(kPlainWrites, request)) {
    return link.SendDeviceCommand(write->command, write->sentSubKind, 0, write->length,
                                  request.Data.data() + write->dataOffset);
  }
  switch (request.Kind) {
    case ReqOpenDevice:
      return OpenDevice(link, request);
    case ReqLink:
      return ConnectBle(link, request);
    case ReqDeviceParam:
      return request.SubKind == 1 ? WriteProfileStamp(link, request) : 0;
    case ReqKeyAction:
    case ReqExtraKeyAction:
      return WriteKeyAction(link, request.Data[0],
                            std::span<const std::uint8_t, 4>(request.Data.data() + 1, 4),
                            static_cast<int>(request.Read32(8)));
    case ReqDpiTable:
      return WriteDpiTable(link, request);
    case ReqDpiColors:
      return WriteDpiColors(link, request);
    case ReqLighting:
      return WriteLighting(link, LightingFieldsOf(request));
    case ReqMacro:
      return WriteMacroToDevice(link, request.Data[0], MacroOfRequest(request));
    case ReqCloseDevice:
      return link.CloseHidDevice();
    case ReqBleDisconnect:
      return DisconnectBle(link);
    default:
      return 0;
  }
}

}  // namespace mousecfg
