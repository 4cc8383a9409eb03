#pragma once
// The command functions for requests that take more than one command or a chunked payload.
#include <array>
#include <cstdint>
#include <span>

#include "config/record/mouse_config_record.h"
#include "device/transport/device_link.h"

namespace mousecfg {

inline constexpr int kLightingColorCount = 7;

// Colours are 0x00BBGGRR in the request block and go to the mouse as G, R, B.
void PutWireColor(std::uint8_t* wire, std::uint32_t color);
std::uint32_t TakeWireColor(const std::uint8_t* wire);

// Bank 0: keys 0..15 (command 4); any other bank: keys 0..1 (command 5).
int WriteKeyAction(DeviceLink& link, int keyIndex, std::span<const std::uint8_t, 4> action, int bank);
int ReadKeyAction(DeviceLink& link, int keyIndex, std::span<std::uint8_t, 4> action, int bank);

struct LightingFields {
  std::uint8_t modeByte = 0;  // bits 0..5 the mode
  std::uint8_t speed = 0;
  std::uint8_t direction = 0;
  std::uint8_t brightness = 0;
  std::uint8_t colorEnableMask = 0;
  std::uint16_t modeMask = 0;
  std::array<std::uint32_t, kLightingColorCount> colors{};
};

LightingFields LightingFieldsOf(const DeviceRequestBlock& request);
void StoreLightingFields(DeviceRequestBlock& request, const LightingFields& fields);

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
