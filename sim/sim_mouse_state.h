#pragma once
// What the simulated mouse holds, byte for byte as the commands carry it.
#include <array>
#include <cstdint>

namespace mousecfg {

inline constexpr int kSimProfileCount = 4;
inline constexpr int kSimMainKeyCount = 16;
inline constexpr int kSimExtraKeyCount = 2;
// Lighting blocks of 25 bytes by value / 25; block 0 is the lighting header.
inline constexpr int kSimLightingBlockCount = 64;
inline constexpr int kSimLightingBlockSize = 25;
// Macro streams by slot (the sub-kind of command 8), each written and read at its byte offset.
inline constexpr int kSimMacroSlotCount = 16;
inline constexpr int kSimMacroStreamSize = 512;

using SimKeyAction = std::array<std::uint8_t, 4>;
using SimLightingBlock = std::array<std::uint8_t, kSimLightingBlockSize>;
using SimMacroStream = std::array<std::uint8_t, kSimMacroStreamSize>;

struct SimProfile {
  std::array<SimKeyAction, kSimMainKeyCount> keyActions{};
  std::array<SimKeyAction, kSimExtraKeyCount> extraKeyActions{};
  std::array<std::uint8_t, 20> dpiTable{};
  std::array<std::uint8_t, 24> dpiColors{};
  std::array<SimLightingBlock, kSimLightingBlockCount> lightingBlocks{};
  std::array<SimMacroStream, kSimMacroSlotCount> macroStreams{};
  bool operator==(const SimProfile&) const = default;
};

struct SimMouseState {
  // Link state, battery (bit 7 charging, bits 0..6 level), sensor chip index.
  std::array<std::uint8_t, 3> status{1, 100, 4};
  std::uint8_t currentProfile = 0;
  // Four 16-bit stamps, high byte first, as command 2 sub-kind 1 carries them.
  std::array<std::uint8_t, 8> profileStamps{};
  std::array<std::uint8_t, 2> sleepTime{};
  std::array<std::uint8_t, 2> pdTime{};
  std::uint8_t sensor = 0;
  std::uint8_t liftOff = 0;
  std::uint8_t chargeCount = 0;
  std::uint8_t reportRate = 0;
  // Command 10, by sub-kind.
  std::array<std::uint8_t, 8> miscOptions{};
  std::array<std::uint8_t, 8> infoA1{};
  std::array<std::uint8_t, 16> infoA2{};
  std::array<std::uint8_t, 8> infoB{};
  std::array<SimProfile, kSimProfileCount> profiles{};

  bool operator==(const SimMouseState&) const = default;
  SimProfile& ActiveProfile() { return profiles[currentProfile < kSimProfileCount ? currentProfile : 0]; }
};

}  // namespace mousecfg
