#include "device/dispatch/device_commands.h"

#include <algorithm>

namespace mousecfg {
namespace {

constexpr std::uint8_t kKeyActionCommand = 0x04;
constexpr std::uint8_t kExtraKeyActionCommand = 0x05;
constexpr std::uint8_t kDpiColorsCommand = 0x07;
constexpr std::uint8_t kLightingCommand = 0x09;
constexpr std::size_t kLightingBlockSize = 25;
constexpr std::size_t kDpiColorsSize = 24;

struct KeyBank {
  std::uint8_t command;
  int keyCount;
};

KeyBank BankOf(int bank) {
  return bank == 0 ? KeyBank{kKeyActionCommand, 16} : KeyBank{kExtraKeyActionCommand, 2};
}

std::uint16_t LightingBlockValue(std::uint8_t modeByte) {
  return static_cast<std::uint16_t>((modeByte & 0x3F) * kLightingBlockSize);
}

bool OnBluetooth(const DeviceLink& link) { return link.BleLinkActive != 0; }

}  // namespace

void PutWireColor(std::uint8_t* wire, std::uint32_t color) {
  wire[0] = static_cast<std::uint8_t>(color >> 8);
  wire[1] = static_cast<std::uint8_t>(color);
  wire[2] = static_cast<std::uint8_t>(color >> 16);
}

std::uint32_t TakeWireColor(const std::uint8_t* wire) {
  return (static_cast<std::uint32_t>(wire[0]) << 8) | wire[1] | (static_cast<std::uint32_t>(wire[2]) << 16);
}

int SendReadOnly(DeviceLink& link, std::uint8_t command, std::uint8_t subKind, std::uint16_t value,
                 std::size_t length, Millis wait) {
  link.SendDeviceCommand(command | kReadBit, subKind, value, length, nullptr);
  link.LinkClock().SleepFor(wait);
  return 1;
}

int WriteKeyAction(DeviceLink& link, int keyIndex, std::span<const std::uint8_t, 4> action, int bank) {
  const KeyBank keys = BankOf(bank);
  if (keyIndex < 0 || keyIndex >= keys.keyCount) return 0;
  return link.SendDeviceCommand(keys.command, 0, static_cast<std::uint16_t>(keyIndex * 4), 4, action.data());
}

int ReadKeyAction(DeviceLink& link, int keyIndex, std::span<std::uint8_t, 4> action, int bank) {
  const KeyBank keys = BankOf(bank);
  const bool inRange = keyIndex >= 0 && keyIndex < keys.keyCount;
  const auto value = static_cast<std::uint16_t>(keyIndex * 4);
  if (OnBluetooth(link)) {
    if (inRange) SendReadOnly(link, keys.command, 0, value, 4);
    return 1;
  }
  if (!inRange) return 0;
  FeatureReport reply{};
  if (link.ReadCommand(keys.command, 0, value, 4, reply) == 0) return 0;
  std::copy_n(reply.begin() + kAnswerStart, 4, action.begin());
  return 1;
}

LightingFields LightingFieldsOf(const DeviceRequestBlock& request) {
  LightingFields fields;
  fields.modeByte = request.Data[0];
  fields.speed = request.Data[2];
  fields.direction = request.Data[3];
  fields.brightness = request.Data[4];
  fields.colorEnableMask = request.Data[5];
  fields.modeMask = request.Read16(6);
  for (int k = 0; k < kLightingColorCount; ++k) fields.colors[k] = request.Read32(8 + 4 * k);
  return fields;
}

void StoreLightingFields(DeviceRequestBlock& request, const LightingFields& fields) {
  request.Data[0] = fields.modeByte;
  request.Data[2] = fields.speed;
  request.Data[3] = fields.direction;
  request.Data[4] = fields.brightness;
  request.Data[5] = fields.colorEnableMask;
  request.Write16(6, fields.modeMask);
  for (int k = 0; k < kLightingColorCount; ++k) request.Write32(8 + 4 * k, fields.colors[k]);
}

int WriteLighting(DeviceLink& link, const LightingFields& fields) {
  std::uint8_t header[kLightingBlockSize] = {fields.modeByte,
                                             static_cast<std::uint8_t>(fields.modeMask & 0xFF),
                                             static_cast<std::uint8_t>(fields.modeMask >> 8)};
  link.SendDeviceCommand(kLightingCommand, 0, 0, kLightingBlockSize, header);

  const int mode = fields.modeByte & 0x3F;
  if (mode < 1 || mode > 8) return 0;
  std::uint8_t block[kLightingBlockSize] = {fields.speed, fields.direction, fields.brightness,
                                            fields.colorEnableMask};
  for (int k = 0; k < kLightingColorCount; ++k) PutWireColor(block + 4 + 3 * k, fields.colors[k]);
  return link.SendDeviceCommand(kLightingCommand, 0, LightingBlockValue(fields.modeByte), kLightingBlockSize,
                                block);
}

int ReadLighting(DeviceLink& link, LightingFields& fields, std::uint8_t readPart) {
  if (OnBluetooth(link)) {
    if (readPart == 1) SendReadOnly(link, kLightingCommand, 0, 0, kLightingBlockSize);
    if (readPart == 2) {
      SendReadOnly(link, kLightingCommand, 0, LightingBlockValue(fields.modeByte), kLightingBlockSize);
    }
    return 1;
  }
  FeatureReport reply{};
  if (link.ReadCommand(kLightingCommand, 0, 0, kLightingBlockSize, reply) == 0) return 0;
  fields.modeByte = reply[kAnswerStart];
  fields.modeMask = static_cast<std::uint16_t>(reply[kAnswerStart + 1] | (reply[kAnswerStart + 2] << 8));

  if (link.ReadCommand(kLightingCommand, 0, LightingBlockValue(fields.modeByte), kLightingBlockSize, reply) ==
      0) {
    return 0;
  }
  const std::uint8_t* block = reply.data() + kAnswerStart;
  fields.speed = block[0];
  fields.direction = block[1];
  fields.brightness = block[2];
  fields.colorEnableMask = block[3];
  for (int k = 0; k < kLightingColorCount; ++k) fields.colors[k] = TakeWireColor(block + 4 + 3 * k);
  return 1;
}

int ReadDpiColors(DeviceLink& link, std::span<std::uint32_t, kDpiLevelCount> colors) {
  if (OnBluetooth(link)) return SendReadOnly(link, kDpiColorsCommand, 0, 0, kDpiColorsSize);
  FeatureReport reply{};
  if (link.ReadCommand(kDpiColorsCommand, 0, 0, kDpiColorsSize, reply) == 0) return 0;
  for (int k = 0; k < kDpiLevelCount; ++k) colors[k] = TakeWireColor(reply.data() + kAnswerStart + 3 * k);
  return 1;
}

}  // namespace mousecfg
