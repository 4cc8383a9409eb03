#include "sim/sim_commands.h"

#include <algorithm>
#include <array>

namespace mousecfg {
namespace {

constexpr int kAnySubKind = -1;
constexpr std::size_t kMaxPayload = 32;

bool IsRead(const SimCommand& command) { return (command.command & 0x80) != 0; }

// Where in the state a command's bytes go (write) or come from (read). An empty span: the
// command names no place the mouse has.
using Place = std::span<std::uint8_t> (*)(SimMouseState&, const SimCommand&);

std::span<std::uint8_t> Byte(std::uint8_t& byte) { return {&byte, 1}; }

template <typename Array>
std::span<std::uint8_t> Element(Array& items, std::size_t index) {
  if (index >= items.size()) return {};
  return std::span<std::uint8_t>(items).subspan(index, 1);
}

template <typename Array>
std::span<std::uint8_t> Row(Array& rows, std::size_t index) {
  if (index >= rows.size()) return {};
  return rows[index];
}

// Up to 32 bytes of a macro stream from the command's offset; the slot is the sub-kind.
std::span<std::uint8_t> MacroChunk(SimMouseState& state, const SimCommand& command) {
  if (command.subKind >= kSimMacroSlotCount || command.value >= kSimMacroStreamSize) return {};
  const std::span<std::uint8_t> stream(state.ActiveProfile().macroStreams[command.subKind]);
  return stream.subspan(command.value, std::min<std::size_t>(kMaxPayload, stream.size() - command.value));
}

enum class Access { kReadWrite, kReadOnly };

struct CommandEntry {
  std::uint8_t command;  // without the read bit
  int subKind;
  Access access;
  Place place;
};

// clang-format off
constexpr CommandEntry kCommands[] = {
  {0x01, kAnySubKind, Access::kReadOnly,
   [](SimMouseState& s, const SimCommand&) { return std::span<std::uint8_t>(s.status); }},
  // A write sets the stamp of profile value / 2; a read answers all four.
  {0x02, 1, Access::kReadWrite, [](SimMouseState& s, const SimCommand& c) {
     const std::span<std::uint8_t> stamps(s.profileStamps);
     if (IsRead(c)) return stamps;
     const std::size_t profile = c.value / 2u;
     return profile < stamps.size() / 2 ? stamps.subspan(profile * 2, 2) : std::span<std::uint8_t>();
   }},
  // Selecting a profile the mouse does not have is ignored.
  {0x02, 2, Access::kReadWrite, [](SimMouseState& s, const SimCommand& c) {
     if (!IsRead(c) && (c.payload.empty() || c.payload[0] >= kSimProfileCount)) return std::span<std::uint8_t>();
     return Byte(s.currentProfile);
   }},
  {0x02, 3, Access::kReadWrite, [](SimMouseState& s, const SimCommand&) { return std::span<std::uint8_t>(s.sleepTime); }},
  {0x02, 4, Access::kReadWrite, [](SimMouseState& s, const SimCommand&) { return std::span<std::uint8_t>(s.pdTime); }},
  {0x02, 5, Access::kReadWrite, [](SimMouseState& s, const SimCommand&) { return Byte(s.sensor); }},
  {0x02, 6, Access::kReadWrite, [](SimMouseState& s, const SimCommand&) { return Byte(s.liftOff); }},
  {0x02, 7, Access::kReadOnly, [](SimMouseState& s, const SimCommand&) { return Byte(s.chargeCount); }},
  {0x03, kAnySubKind, Access::kReadWrite, [](SimMouseState& s, const SimCommand&) { return Byte(s.reportRate); }},
  {0x04, kAnySubKind, Access::kReadWrite,
   [](SimMouseState& s, const SimCommand& c) { return Row(s.ActiveProfile().keyActions, c.value / 4u); }},
  {0x05, kAnySubKind, Access::kReadWrite,
   [](SimMouseState& s, const SimCommand& c) { return Row(s.ActiveProfile().extraKeyActions, c.value / 4u); }},
  {0x06, kAnySubKind, Access::kReadWrite,
   [](SimMouseState& s, const SimCommand&) { return std::span<std::uint8_t>(s.ActiveProfile().dpiTable); }},
  {0x07, kAnySubKind, Access::kReadWrite,
   [](SimMouseState& s, const SimCommand&) { return std::span<std::uint8_t>(s.ActiveProfile().dpiColors); }},
  {0x08, kAnySubKind, Access::kReadWrite, MacroChunk},
  {0x09, kAnySubKind, Access::kReadWrite,
   [](SimMouseState& s, const SimCommand& c) { return Row(s.ActiveProfile().lightingBlocks, c.value / 25u); }},
  {0x0A, kAnySubKind, Access::kReadWrite,
   [](SimMouseState& s, const SimCommand& c) { return Element(s.miscOptions, c.subKind); }},
  {0x70, 1, Access::kReadWrite, [](SimMouseState& s, const SimCommand&) { return std::span<std::uint8_t>(s.infoA1); }},
  {0x70, 2, Access::kReadWrite, [](SimMouseState& s, const SimCommand&) { return std::span<std::uint8_t>(s.infoA2); }},
  {0x71, 1, Access::kReadWrite, [](SimMouseState& s, const SimCommand&) { return std::span<std::uint8_t>(s.infoB); }},
};
// clang-format on

const CommandEntry* FindEntry(const SimCommand& command) {
  const std::uint8_t code = command.command & 0x7F;
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == code && (entry.subKind == kAnySubKind || entry.subKind == command.subKind))
      return &entry;
  }
  return nullptr;
}

}  // namespace

SimCommand DecodeCommandReport(std::span<const std::uint8_t> report) {
  SimCommand command;
  if (report.size() < 9) return command;
  command.command = report[3];
  command.sequence = report[4];
  command.subKind = report[5];
  command.value = static_cast<std::uint16_t>(report[6] | (report[7] << 8));
  const std::size_t length = std::min<std::size_t>({report[8], kMaxPayload, report.size() - 9});
  command.payload = report.subspan(9, length);
  return command;
}

void ApplyWriteCommand(SimMouseState& state, const SimCommand& command) {
  const CommandEntry* entry = FindEntry(command);
  if (entry == nullptr || entry->access == Access::kReadOnly) return;
  const std::span<std::uint8_t> place = entry->place(state, command);
  const std::size_t count = std::min(place.size(), command.payload.size());
  std::copy_n(command.payload.begin(), count, place.begin());
}

std::optional<std::vector<std::uint8_t>> AnswerReadCommand(SimMouseState& state, const SimCommand& command) {
  const CommandEntry* entry = FindEntry(command);
  if (entry == nullptr) return std::nullopt;
  const std::span<std::uint8_t> place = entry->place(state, command);
  if (place.empty()) return std::nullopt;
  return std::vector<std::uint8_t>(place.begin(), place.end());
}

}  // namespace mousecfg
