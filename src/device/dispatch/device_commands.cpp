/*
 * Translates between the request block's data area and typed field structs, and sends the mouse
 * commands for key actions, lighting and DPI colours over a DeviceLink. Each XxxFieldsOf and
 * StoreXxxFields pair touches only its kind's offsets, through the block's Read and Write helpers
 * or RequestBytes. The command functions take two paths. Over Bluetooth a read only sends its
 * command through SendReadOnly and returns 1. Over HID, ReadCommand fills a FeatureReport whose
 * answer starts at kAnswerStart. Colours change byte order between the block and the wire through
 * PutWireColor and TakeWireColor.
 */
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
  // The bank's command and key count bound the index; a key's action sits at value keyIndex * 4,
  // so key 3 of either bank is at 12.
  return bank == 0 ? KeyBank{kKeyActionCommand, 16} : KeyBank{kExtraKeyActionCommand, 2};
}

std::uint16_t LightingBlockValue(std::uint8_t modeByte) {
  // Only the mode bits count: a mode byte of 0x43 gives mode 3 and value 75.
  return static_cast<std::uint16_t>((modeByte & 0x3F) * kLightingBlockSize);
}

}  // namespace

void PutWireColor(std::uint8_t* wire, std::uint32_t color) {
  // 0x00332211 (R 0x11, G 0x22, B 0x33) goes out as 0x22, 0x11, 0x33. The top byte is dropped, and
  // TakeWireColor returns a colour whose top byte is 0.
  wire[0] = static_cast<std::uint8_t>(color >> 8);
  wire[1] = static_cast<std::uint8_t>(color);
  wire[2] = static_cast<std::uint8_t>(color >> 16);
}

std::uint32_t TakeWireColor(const std::uint8_t* wire) {
  return (static_cast<std::uint32_t>(wire[0]) << 8) | wire[1] | (static_cast<std::uint32_t>(wire[2]) << 16);
}

int SendReadOnly(DeviceLink& link, std::uint8_t command, std::uint8_t subKind, std::uint16_t value,
                 std::size_t length, Millis wait) {
  // No payload is sent and the result of SendDeviceCommand is not looked at; the return is 1
  // whatever the send gave.
  link.SendDeviceCommand(command | kReadBit, subKind, value, length, nullptr);
  link.Pause(wait);
  return 1;
}

int WriteKeyAction(DeviceLink& link, int keyIndex, std::span<const std::uint8_t, 4> action, int bank) {
  const KeyBank keys = BankOf(bank);
  // An out-of-range index returns 0 before anything is sent.
  if (keyIndex < 0 || keyIndex >= keys.keyCount) return 0;
  return link.SendDeviceCommand(keys.command, 0, static_cast<std::uint16_t>(keyIndex * 4), 4, action.data());
}

int ReadKeyAction(DeviceLink& link, int keyIndex, std::span<std::uint8_t, 4> action, int bank) {
  const KeyBank keys = BankOf(bank);
  const bool inRange = keyIndex >= 0 && keyIndex < keys.keyCount;
  const auto value = static_cast<std::uint16_t>(keyIndex * 4);
  // Over Bluetooth the action span is left unchanged, and 1 is returned even for an out-of-range
  // index, where nothing is sent.
  if (link.OnBluetooth()) {
    if (inRange) SendReadOnly(link, keys.command, 0, value, 4);
    return 1;
  }
  if (!inRange) return 0;
  FeatureReport reply{};
  if (link.ReadCommand(keys.command, 0, value, 4, reply) == 0) return 0;
  // The four action bytes are the first bytes of the answer.
  std::copy_n(reply.begin() + kAnswerStart, 4, action.begin());
  return 1;
}

std::span<std::uint8_t> RequestBytes(DeviceRequestBlock& request, std::size_t at, std::size_t count) {
  // at is clamped to the area's end and count to what remains, so a field past the end gives an
  // empty span. With a 64-byte area, at 60 and count 8 give 4 bytes.
  at = std::min(at, request.Data.size());
  return std::span<std::uint8_t>(request.Data).subspan(at, std::min(count, request.Data.size() - at));
}

std::span<const std::uint8_t> RequestBytes(const DeviceRequestBlock& request, std::size_t at,
                                           std::size_t count) {
  at = std::min(at, request.Data.size());
  return std::span<const std::uint8_t>(request.Data).subspan(at, std::min(count, request.Data.size() - at));
}

OpenFields OpenFieldsOf(const DeviceRequestBlock& request) {
  const auto name = RequestBytes(request, kOpenNameAt, kOpenNameSize);
  OpenFields fields;
  // The name ends at the first zero byte, or after all 100 bytes when there is none.
  fields.productName.assign(name.begin(), std::find(name.begin(), name.end(), 0));
  fields.productId = static_cast<int>(request.Read32(kOpenProductIdAt));
  fields.vendorId = static_cast<int>(request.Read32(kOpenVendorIdAt));
  return fields;
}

void StoreOpenFields(DeviceRequestBlock& request, const OpenFields& fields) {
  const auto name = RequestBytes(request, kOpenNameAt, kOpenNameSize);
  // Zeroing the whole field first and copying at most 99 bytes keeps a zero byte after the name,
  // so OpenFieldsOf reads back the same text.
  std::fill(name.begin(), name.end(), 0);
  std::copy_n(fields.productName.begin(), std::min(fields.productName.size(), kOpenNameSize - 1),
              name.begin());
  request.Write32(kOpenProductIdAt, static_cast<std::uint32_t>(fields.productId));
  request.Write32(kOpenVendorIdAt, static_cast<std::uint32_t>(fields.vendorId));
}

LinkStatusFields LinkStatusFieldsOf(const DeviceRequestBlock& request) {
  // Each answer byte is kept as a 32-bit value, so the views only cast between int and the
  // unsigned words.
  return {static_cast<int>(request.Read32(kLinkStateAt)), static_cast<int>(request.Read32(kLinkBatteryAt)),
          static_cast<int>(request.Read32(kLinkSensorChipAt))};
}

void StoreLinkStatusFields(DeviceRequestBlock& request, const LinkStatusFields& fields) {
  request.Write32(kLinkStateAt, static_cast<std::uint32_t>(fields.linkState));
  request.Write32(kLinkBatteryAt, static_cast<std::uint32_t>(fields.battery));
  request.Write32(kLinkSensorChipAt, static_cast<std::uint32_t>(fields.sensorChip));
}

DeviceParamFields DeviceParamFieldsOf(const DeviceRequestBlock& request) {
  DeviceParamFields fields;
  fields.profile = request.Data[kParamProfileAt];
  for (int p = 0; p < kStampCount; ++p) fields.stamps[p] = request.Read16(kParamStampsAt + 2 * p);
  fields.sleepSeconds = request.Read16(kParamSleepAt);
  fields.powerDownSeconds = request.Read16(kParamPowerDownAt);
  fields.sensor = request.Data[kParamSensorAt];
  fields.liftOff = request.Data[kParamLiftOffAt];
  fields.chargeCount = request.Data[kParamChargeCountAt];
  return fields;
}

void StoreDeviceParamFields(DeviceRequestBlock& request, const DeviceParamFields& fields) {
  request.Data[kParamProfileAt] = fields.profile;
  for (int p = 0; p < kStampCount; ++p) request.Write16(kParamStampsAt + 2 * p, fields.stamps[p]);
  request.Write16(kParamSleepAt, fields.sleepSeconds);
  request.Write16(kParamPowerDownAt, fields.powerDownSeconds);
  request.Data[kParamSensorAt] = fields.sensor;
  request.Data[kParamLiftOffAt] = fields.liftOff;
  request.Data[kParamChargeCountAt] = fields.chargeCount;
}

ReportRateFields ReportRateFieldsOf(const DeviceRequestBlock& request) {
  return {request.Data[kRateDivisorAt]};
}

void StoreReportRateFields(DeviceRequestBlock& request, const ReportRateFields& fields) {
  request.Data[kRateDivisorAt] = fields.divisor;
}

KeyActionFields KeyActionFieldsOf(const DeviceRequestBlock& request) {
  KeyActionFields fields;
  fields.keyIndex = request.Data[kKeyIndexAt];
  const auto action = RequestBytes(request, kKeyActionAt, kKeyActionSize);
  std::copy(action.begin(), action.end(), fields.action.begin());
  // The bank is a 32-bit value at 8, after the index at 0 and the action bytes at 1..4.
  fields.bank = static_cast<int>(request.Read32(kKeyBankAt));
  return fields;
}

void StoreKeyActionFields(DeviceRequestBlock& request, const KeyActionFields& fields) {
  request.Data[kKeyIndexAt] = fields.keyIndex;
  std::copy(fields.action.begin(), fields.action.end(),
            RequestBytes(request, kKeyActionAt, kKeyActionSize).begin());
  request.Write32(kKeyBankAt, static_cast<std::uint32_t>(fields.bank));
}

DpiTableFields DpiTableFieldsOf(const DeviceRequestBlock& request) {
  DpiTableFields fields;
  fields.enableMask = request.Data[kDpiEnableMaskAt];
  for (int k = 0; k < kDpiLevelCount; ++k) fields.sensorCodes[k] = request.Read32(kDpiSensorCodesAt + 4 * k);
  // A stored byte of 0 reads as level -1, and 3 as level 2.
  fields.currentLevel = request.Data[kDpiLevelAt] - 1;
  fields.multipliers = request.Read32(kDpiMultipliersAt);
  return fields;
}

void StoreDpiTableFields(DeviceRequestBlock& request, const DpiTableFields& fields) {
  request.Data[kDpiEnableMaskAt] = fields.enableMask;
  for (int k = 0; k < kDpiLevelCount; ++k) request.Write32(kDpiSensorCodesAt + 4 * k, fields.sensorCodes[k]);
  // Adding 1 and narrowing to a byte stores level 2 as 3 and level -1 as 0.
  request.Data[kDpiLevelAt] = static_cast<std::uint8_t>(fields.currentLevel + 1);
  request.Write32(kDpiMultipliersAt, fields.multipliers);
}

DpiColorFields DpiColorFieldsOf(const DeviceRequestBlock& request) {
  DpiColorFields fields;
  for (int k = 0; k < kDpiLevelCount; ++k) fields.colors[k] = request.Read32(kDpiColorsAt + 4 * k);
  return fields;
}

void StoreDpiColorFields(DeviceRequestBlock& request, const DpiColorFields& fields) {
  for (int k = 0; k < kDpiLevelCount; ++k) request.Write32(kDpiColorsAt + 4 * k, fields.colors[k]);
}

MacroFields MacroFieldsOf(const DeviceRequestBlock& request) {
  return {request.Data[kMacroSlotAt], MacroOfRequest(request)};
}

void StoreMacroFields(DeviceRequestBlock& request, const MacroFields& fields) {
  request.Data[kMacroSlotAt] = fields.slot;
  PutMacroInRequest(request, fields.record);
}

LightingFields LightingFieldsOf(const DeviceRequestBlock& request) {
  LightingFields fields;
  fields.modeByte = request.Data[kLightingModeAt];
  fields.speed = request.Data[kLightingSpeedAt];
  fields.direction = request.Data[kLightingDirectionAt];
  fields.brightness = request.Data[kLightingBrightnessAt];
  fields.colorEnableMask = request.Data[kLightingColorMaskAt];
  fields.modeMask = request.Read16(kLightingModeMaskAt);
  for (int k = 0; k < kLightingColorCount; ++k) fields.colors[k] = request.Read32(kLightingColorsAt + 4 * k);
  return fields;
}

void StoreLightingFields(DeviceRequestBlock& request, const LightingFields& fields) {
  request.Data[kLightingModeAt] = fields.modeByte;
  request.Data[kLightingSpeedAt] = fields.speed;
  request.Data[kLightingDirectionAt] = fields.direction;
  request.Data[kLightingBrightnessAt] = fields.brightness;
  request.Data[kLightingColorMaskAt] = fields.colorEnableMask;
  request.Write16(kLightingModeMaskAt, fields.modeMask);
  for (int k = 0; k < kLightingColorCount; ++k) request.Write32(kLightingColorsAt + 4 * k, fields.colors[k]);
}

MiscOptionFields MiscOptionFieldsOf(const DeviceRequestBlock& request) {
  return {request.Data[kOptionOneAt], request.Data[kOptionFiveAt], request.Data[kMoveWakeAt]};
}

void StoreMiscOptionFields(DeviceRequestBlock& request, const MiscOptionFields& fields) {
  request.Data[kOptionOneAt] = fields.optionOne;
  request.Data[kOptionFiveAt] = fields.optionFive;
  request.Data[kMoveWakeAt] = fields.moveWake;
}

InfoFields InfoFieldsOf(const DeviceRequestBlock& request) {
  InfoFields fields;
  const auto area = RequestBytes(request, kInfoShortAt, kInfoAreaSize);
  // The whole area, bytes 0..39, is copied, so both info fields and any bytes a longer answer left
  // after them travel together.
  std::copy(area.begin(), area.end(), fields.bytes.begin());
  return fields;
}

void StoreInfoFields(DeviceRequestBlock& request, const InfoFields& fields) {
  std::copy(fields.bytes.begin(), fields.bytes.end(),
            RequestBytes(request, kInfoShortAt, kInfoAreaSize).begin());
}

int WriteLighting(DeviceLink& link, const LightingFields& fields) {
  // The 25-byte header block has only the mode byte and the little-endian mode mask set; the rest
  // is zero.
  std::uint8_t header[kLightingBlockSize] = {fields.modeByte,
                                             static_cast<std::uint8_t>(fields.modeMask & 0xFF),
                                             static_cast<std::uint8_t>(fields.modeMask >> 8)};
  // The header goes out even when the mode has no block, and its send result is not returned.
  link.SendDeviceCommand(kLightingCommand, 0, 0, kLightingBlockSize, header);

  const int mode = fields.modeByte & 0x3F;
  // Modes outside 1..8 have no block, so 0 is returned after only the header was sent.
  if (mode < 1 || mode > 8) return 0;
  std::uint8_t block[kLightingBlockSize] = {fields.speed, fields.direction, fields.brightness,
                                            fields.colorEnableMask};
  // Four setting bytes plus seven 3-byte colours fill the block exactly: colour k sits at 4 + 3k,
  // and the last one at 22..24.
  for (int k = 0; k < kLightingColorCount; ++k) PutWireColor(block + 4 + 3 * k, fields.colors[k]);
  return link.SendDeviceCommand(kLightingCommand, 0, LightingBlockValue(fields.modeByte), kLightingBlockSize,
                                block);
}

int ReadLighting(DeviceLink& link, LightingFields& fields, std::uint8_t readPart) {
  if (link.OnBluetooth()) {
    // readPart 2 uses the mode byte already in fields, so the caller must have it from the header
    // answer first; any other readPart sends nothing.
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

  // The mode byte just read from the header chooses which block is read into the same reply
  // buffer.
  if (link.ReadCommand(kLightingCommand, 0, LightingBlockValue(fields.modeByte), kLightingBlockSize, reply) ==
      0) {
    return 0;
  }
  const std::uint8_t* block = reply.data() + kAnswerStart;
  fields.speed = block[0];
  fields.direction = block[1];
  fields.brightness = block[2];
  fields.colorEnableMask = block[3];
  // Colours come back through TakeWireColor, so their top byte is 0 whatever it was in fields.
  for (int k = 0; k < kLightingColorCount; ++k) fields.colors[k] = TakeWireColor(block + 4 + 3 * k);
  return 1;
}

int ReadDpiColors(DeviceLink& link, std::span<std::uint32_t, kDpiLevelCount> colors) {
  // 24 bytes hold eight levels of 3-byte wire colours, with level k at 3k of the answer.
  if (link.OnBluetooth()) return SendReadOnly(link, kDpiColorsCommand, 0, 0, kDpiColorsSize);
  FeatureReport reply{};
  if (link.ReadCommand(kDpiColorsCommand, 0, 0, kDpiColorsSize, reply) == 0) return 0;
  for (int k = 0; k < kDpiLevelCount; ++k) colors[k] = TakeWireColor(reply.data() + kAnswerStart + 3 * k);
  return 1;
}

}  // namespace mousecfg
