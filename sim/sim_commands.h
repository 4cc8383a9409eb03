#pragma once
// How the simulated mouse carries out the commands of feature report 6.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/sim_mouse_state.h"

namespace mousecfg {

struct SimCommand {
  std::uint8_t command = 0;  // bit 7 set: a read
  std::uint8_t sequence = 0;
  std::uint8_t subKind = 0;
  std::uint16_t value = 0;
  std::span<const std::uint8_t> payload;  // as long as the length byte says, at most 32
};

// Decodes report 6 (report id first, 41 bytes).
SimCommand DecodeCommandReport(std::span<const std::uint8_t> report);

// Stores what a write command carries. Commands the mouse does not know change nothing.
void ApplyWriteCommand(SimMouseState& state, const SimCommand& command);
// The answer to a read command, or nullopt when the mouse has none.
std::optional<std::vector<std::uint8_t>> AnswerReadCommand(SimMouseState& state, const SimCommand& command);

}  // namespace mousecfg
