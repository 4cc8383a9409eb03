#pragma once
// The typed views of the request block, and the command functions for requests that take more
// than one command or a chunked payload. Callers hold the link's RequestMutex while they use the
// link's block.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "config/record/mouse_config_record.h"
#include "device/macro/macro_stream.h"
#include "device/transport/device_link.h"

namespace mousecfg {

inline constexpr int kLightingColorCount = 7;

// Colours are 0x00BBGGRR in the request block and go to the mouse as G, R, B.
void PutWireColor(std::uint8_t* wire, std::uint32_t color);
std::uint32_t TakeWireColor(const std::uint8_t* wire);

// Bank 0: keys 0..15 (command 4); any other bank: keys 0..1 (command 5).
int WriteKeyAction(DeviceLink& link, int keyIndex, std::span<const std::uint8_t, 4> action, int bank);
int ReadKeyAction(DeviceLink& link, int keyIndex, std::span<std::uint8_t, 4> action, int bank);

// Where each kind keeps its fields in the request block's data area, and one typed view per kind:
// XxxFieldsOf reads the fields of a block, StoreXxxFields writes them and no other byte. Numbers
// wider than a byte are little-endian in the block. Nothing else indexes the data area.

// Kind 0, open: the wanted product name (narrow text ending in a zero byte, empty = any),
// product id and vendor id (32 bits each).
inline constexpr std::size_t kOpenNameAt = 0;
inline constexpr std::size_t kOpenNameSize = 100;
inline constexpr std::size_t kOpenProductIdAt = 100;
inline constexpr std::size_t kOpenVendorIdAt = 104;

struct OpenFields {
  std::string productName;  // at most 99 bytes are kept
  int productId = 0;
  int vendorId = 0;
  bool operator==(const OpenFields&) const = default;
};
OpenFields OpenFieldsOf(const DeviceRequestBlock& request);
void StoreOpenFields(DeviceRequestBlock& request, const OpenFields& fields);

// Kind 1, link status (read): the three answer bytes, each as a 32-bit int.
inline constexpr std::size_t kLinkStateAt = 0;
inline constexpr std::size_t kLinkBatteryAt = 4;
inline constexpr std::size_t kLinkSensorChipAt = 8;

struct LinkStatusFields {
  int linkState = 0;
  int battery = 0;  // bit 7 charging, bits 0..6 level
  int sensorChip = 0;
  bool operator==(const LinkStatusFields&) const = default;
};
LinkStatusFields LinkStatusFieldsOf(const DeviceRequestBlock& request);
void StoreLinkStatusFields(DeviceRequestBlock& request, const LinkStatusFields& fields);

// Kind 2, device parameters: the profile (written; the device's current one after a read of
// sub-kind 2), the four 16-bit stamps (stamp p at 2 + 2p), sleep and power-down seconds (16 bits
// each), the sensor and lift-off bytes and the charge count (read only).
inline constexpr std::size_t kParamProfileAt = 0;
inline constexpr std::size_t kParamStampsAt = 2;
inline constexpr std::size_t kParamSleepAt = 10;
inline constexpr std::size_t kParamPowerDownAt = 12;
inline constexpr std::size_t kParamSensorAt = 14;
inline constexpr std::size_t kParamLiftOffAt = 15;
inline constexpr std::size_t kParamChargeCountAt = 16;
// The sub-kind of a kind 2 request: the parameter it writes or reads.
inline constexpr int kParamStampSubKind = 1;
inline constexpr int kParamProfileSubKind = 2;
inline constexpr int kParamSleepSubKind = 3;
inline constexpr int kParamPowerDownSubKind = 4;  // kept in the block; the mouse takes no command
inline constexpr int kParamSensorSubKind = 5;
inline constexpr int kParamLiftOffSubKind = 6;

struct DeviceParamFields {
  std::uint8_t profile = 0;
  std::array<std::uint16_t, kStampCount> stamps{};
  std::uint16_t sleepSeconds = 0;
  std::uint16_t powerDownSeconds = 0;
  std::uint8_t sensor = 0;
  std::uint8_t liftOff = 0;
  std::uint8_t chargeCount = 0;
  bool operator==(const DeviceParamFields&) const = default;
};
DeviceParamFields DeviceParamFieldsOf(const DeviceRequestBlock& request);
void StoreDeviceParamFields(DeviceRequestBlock& request, const DeviceParamFields& fields);

// Kind 3, report rate: the divisor 1, 2, 4 or 8.
inline constexpr std::size_t kRateDivisorAt = 0;

struct ReportRateFields {
  std::uint8_t divisor = 0;
  bool operator==(const ReportRateFields&) const = default;
};
ReportRateFields ReportRateFieldsOf(const DeviceRequestBlock& request);
void StoreReportRateFields(DeviceRequestBlock& request, const ReportRateFields& fields);

// Kinds 4 and 5, key actions: the key index, the 4-byte action and the bank flag (32-bit int:
// 0 main bank, any other value the extra bank).
inline constexpr std::size_t kKeyIndexAt = 0;
inline constexpr std::size_t kKeyActionAt = 1;
inline constexpr std::size_t kKeyActionSize = 4;
inline constexpr std::size_t kKeyBankAt = 8;

struct KeyActionFields {
  std::uint8_t keyIndex = 0;
  std::array<std::uint8_t, kKeyActionSize> action{};
  int bank = 0;
  bool operator==(const KeyActionFields&) const = default;
};
KeyActionFields KeyActionFieldsOf(const DeviceRequestBlock& request);
void StoreKeyActionFields(DeviceRequestBlock& request, const KeyActionFields& fields);

// Kind 6, DPI table: the enable mask of the eight levels, their 32-bit sensor codes (level k at
// 4 + 4k), the current level plus 1 in one byte, and the 32-bit word of 2-bit multipliers.
inline constexpr std::size_t kDpiEnableMaskAt = 0;
inline constexpr std::size_t kDpiSensorCodesAt = 4;
inline constexpr std::size_t kDpiLevelAt = 36;
inline constexpr std::size_t kDpiMultipliersAt = 40;

struct DpiTableFields {
  std::uint8_t enableMask = 0;
  std::array<std::uint32_t, kDpiLevelCount> sensorCodes{};
  // The level itself (-1..254): the view adds the block's 1 on the way in and takes it off on
  // the way out.
  int currentLevel = 0;
  std::uint32_t multipliers = 0;  // bits 2k..2k+1: level k's multiplier
  bool operator==(const DpiTableFields&) const = default;
};
DpiTableFields DpiTableFieldsOf(const DeviceRequestBlock& request);
void StoreDpiTableFields(DeviceRequestBlock& request, const DpiTableFields& fields);

// Kind 7, DPI colours: eight 32-bit colours as 0x00BBGGRR, level k at 4k.
inline constexpr std::size_t kDpiColorsAt = 0;

struct DpiColorFields {
  std::array<std::uint32_t, kDpiLevelCount> colors{};
  bool operator==(const DpiColorFields&) const = default;
};
DpiColorFields DpiColorFieldsOf(const DeviceRequestBlock& request);
void StoreDpiColorFields(DeviceRequestBlock& request, const DpiColorFields& fields);

// Kind 8, macro: the slot, and the macro record at kMacroRecordOffset.
inline constexpr std::size_t kMacroSlotAt = 0;

struct MacroFields {
  std::uint8_t slot = 0;
  MacroRecord record{};
  bool operator==(const MacroFields&) const = default;
};
MacroFields MacroFieldsOf(const DeviceRequestBlock& request);
void StoreMacroFields(DeviceRequestBlock& request, const MacroFields& fields);

// Kind 9, lighting: mode byte, speed, direction, brightness byte, colour-enable mask, the 16-bit
// mode mask and seven 32-bit colours as 0x00BBGGRR (colour k at 8 + 4k).
inline constexpr std::size_t kLightingModeAt = 0;
inline constexpr std::size_t kLightingSpeedAt = 2;
inline constexpr std::size_t kLightingDirectionAt = 3;
inline constexpr std::size_t kLightingBrightnessAt = 4;
inline constexpr std::size_t kLightingColorMaskAt = 5;
inline constexpr std::size_t kLightingModeMaskAt = 6;
inline constexpr std::size_t kLightingColorsAt = 8;

struct LightingFields {
  std::uint8_t modeByte = 0;  // bits 0..5 the mode
  std::uint8_t speed = 0;
  std::uint8_t direction = 0;
  std::uint8_t brightness = 0;
  std::uint8_t colorEnableMask = 0;
  std::uint16_t modeMask = 0;
  std::array<std::uint32_t, kLightingColorCount> colors{};
  bool operator==(const LightingFields&) const = default;
};
LightingFields LightingFieldsOf(const DeviceRequestBlock& request);
void StoreLightingFields(DeviceRequestBlock& request, const LightingFields& fields);

// Kind 10, options: the values of sub-kinds 1, 5 and 6 (move to wake).
inline constexpr std::size_t kOptionOneAt = 0;
inline constexpr std::size_t kOptionFiveAt = 4;
inline constexpr std::size_t kMoveWakeAt = 5;
inline constexpr int kOptionOneSubKind = 1;
inline constexpr int kOptionFiveSubKind = 5;
inline constexpr int kMoveWakeSubKind = 6;

struct MiscOptionFields {
  std::uint8_t optionOne = 0;
  std::uint8_t optionFive = 0;
  std::uint8_t moveWake = 0;
  bool operator==(const MiscOptionFields&) const = default;
};
MiscOptionFields MiscOptionFieldsOf(const DeviceRequestBlock& request);
void StoreMiscOptionFields(DeviceRequestBlock& request, const MiscOptionFields& fields);

// Kinds 112 and 113, device information carried as bytes: 8 at 0 (kind 112 sub-kind 1, kind
// 113) and 16 at 8 (kind 112 sub-kind 2). A read stores as many bytes as the answer holds (up
// to 32) from its field on, so the area reaches to byte 39.
inline constexpr std::size_t kInfoShortAt = 0;
inline constexpr std::size_t kInfoShortSize = 8;
inline constexpr std::size_t kInfoLongAt = 8;
inline constexpr std::size_t kInfoLongSize = 16;
inline constexpr std::size_t kInfoAreaSize = kInfoLongAt + kMaxCommandPayload;

struct InfoFields {
  std::array<std::uint8_t, kInfoAreaSize> bytes{};
  bool operator==(const InfoFields&) const = default;
};
InfoFields InfoFieldsOf(const DeviceRequestBlock& request);
void StoreInfoFields(DeviceRequestBlock& request, const InfoFields& fields);

// The bytes of a field as they stand, for requests that carry them unchanged to and from the
// wire (the dispatchers' tables). Clipped to the data area.
std::span<std::uint8_t> RequestBytes(DeviceRequestBlock& request, std::size_t at, std::size_t count);
std::span<const std::uint8_t> RequestBytes(const DeviceRequestBlock& request, std::size_t at,
                                           std::size_t count);

// The header block, then the block of mode 1..8 at value mode * 25; 0 when there is no such mode.
int WriteLighting(DeviceLink& link, const LightingFields& fields);
// Over Bluetooth asks for the part named by readPart (1 header, 2 block of the mode in
// fields) and returns 1. Over HID reads the header and then the block of its mode into fields.
int ReadLighting(DeviceLink& link, LightingFields& fields, std::uint8_t readPart);

int ReadDpiColors(DeviceLink& link, std::span<std::uint32_t, kDpiLevelCount> colors);

// Over Bluetooth a read only sends its command; the answer comes as a Bluetooth event.
// Waits 80 ms after the command and returns 1.
int SendReadOnly(DeviceLink& link, std::uint8_t command, std::uint8_t subKind, std::uint16_t value,
                 std::size_t length, Millis wait = kReplyPollDelay);

}  // namespace mousecfg
