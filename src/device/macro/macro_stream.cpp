#include "device/macro/macro_stream.h"

#include <algorithm>
#include <cstring>

namespace mousecfg {
namespace {

constexpr std::uint8_t kFirstKeyCode = 0x04;
constexpr std::uint8_t kLastKeyCode = 0xEC;  // keyboard usages, then the five buttons
constexpr std::uint8_t kDeviceDpiStep = 0xFD;
constexpr std::uint8_t kDeviceMove = 0xFE;
constexpr std::uint8_t kEscape = 0xFF;
constexpr std::uint32_t kMax24 = 0xFFFFFF;
constexpr std::uint8_t kMacroCommand = 0x08;

struct Translation {
  std::uint8_t programCode;
  std::uint8_t deviceCode;
};

constexpr Translation kTranslations[] = {
    {MacroStepCode::StepLeftButton, 0xE8},    {MacroStepCode::StepMiddleButton, 0xEA},
    {MacroStepCode::StepRightButton, 0xE9},   {MacroStepCode::StepButton4, 0xEB},
    {MacroStepCode::StepButton5, 0xEC},       {MacroStepCode::StepMove, kDeviceMove},
    {MacroStepCode::StepDpi, kDeviceDpiStep},
};

int StepCount(const MacroRecord& record) { return std::min<int>(record.num, MaxMacroSteps); }

bool IsKeyCode(std::uint8_t code) { return code >= kFirstKeyCode && code <= kLastKeyCode; }

void Append16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The escape byte and a 24-bit number, the number kept to what 24 bits hold.
void AppendLongDelay(std::vector<std::uint8_t>& out, std::uint32_t value) {
  value = std::min(value, kMax24);
  out.push_back(kEscape);
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
}

// Distances are stored positive; the state says which of them point left or up.
MacroExtra SignedMove(MacroExtra distance, std::uint8_t state) {
  const auto negate = [](std::uint16_t v) { return static_cast<std::uint16_t>(0x10000 - v); };
  if (state == MacroStepState::MoveLeftUp || state == MacroStepState::MoveLeftDown)
    distance.x = negate(distance.x);
  if (state == MacroStepState::MoveLeftUp || state == MacroStepState::MoveRightUp)
    distance.y = negate(distance.y);
  return distance;
}

// Appends one step and gives the number of bytes it put after its code byte.
std::size_t AppendStep(std::vector<std::uint8_t>& out, const MacroRecord& record, int step,
                       std::size_t previousTail) {
  const std::uint8_t code = record.macVal[step];
  const std::uint32_t delay = record.macDly[step];
  const std::size_t start = out.size();
  out.push_back(code);
  if (IsKeyCode(code)) {
    const bool press = record.macSta[step] == MacroStepState::KeyDown;
    if (delay <= 127) {
      out.push_back(static_cast<std::uint8_t>((press ? 0x00 : 0x80) + delay));
    } else {
      out.push_back(press ? 0x7F : 0xFF);
      AppendLongDelay(out, delay - 127);
    }
  } else if (code == kDeviceDpiStep) {
    out.push_back(static_cast<std::uint8_t>(record.extVal[step].x & 0xFF));
    if (delay > 0) AppendLongDelay(out, delay);
  } else if (code == kDeviceMove) {
    const MacroExtra move = SignedMove(record.extVal[step], record.macSta[step]);
    out.push_back(static_cast<std::uint8_t>(delay <= 255 ? delay : 0xFF));
    Append16(out, move.x);
    Append16(out, move.y);
    if (delay > 255) AppendLongDelay(out, delay - 255);
  } else {
    out.insert(out.end(), previousTail, 0);
  }
  return out.size() - start - 1;
}

class StreamReader {
 public:
  explicit StreamReader(std::span<const std::uint8_t> stream) : stream_(stream) {}
  bool Has(std::size_t at) const { return at < stream_.size(); }
  std::uint8_t At(std::size_t at) const { return Has(at) ? stream_[at] : 0; }
  std::uint16_t At16(std::size_t at) const { return static_cast<std::uint16_t>(At(at) | (At(at + 1) << 8)); }
  std::uint32_t At24(std::size_t at) const {
    return At(at) | (static_cast<std::uint32_t>(At(at + 1)) << 8) |
           (static_cast<std::uint32_t>(At(at + 2)) << 16);
  }
  // The escape byte at `at`, inside the stream.
  bool EscapeAt(std::size_t at) const { return Has(at) && stream_[at] == kEscape; }

 private:
  std::span<const std::uint8_t> stream_;
};

// Decodes the step at position into slot `step` and gives its length in bytes.
std::size_t DecodeStep(const StreamReader& in, std::size_t position, MacroRecord& record, int step) {
  const std::uint8_t code = in.At(position);
  if (IsKeyCode(code)) {
    const std::uint8_t timing = in.At(position + 1);
    record.macVal[step] = code;
    record.macSta[step] = (timing & 0x80) != 0 ? MacroStepState::KeyUp : MacroStepState::KeyDown;
    record.macDly[step] = timing & 0x7F;
    ++record.num;
    if (!in.EscapeAt(position + 2)) return 2;
    record.macDly[step] += in.At24(position + 3);
    return 6;
  }
  if (code == kDeviceDpiStep) {
    record.macVal[step] = code;
    record.extVal[step].x = in.At(position + 1);
    ++record.num;
    ++record.numCpi;
    if (!in.EscapeAt(position + 2)) return 2;
    record.macDly[step] = in.At24(position + 3);
    return 6;
  }
  if (code == kDeviceMove) {
    record.macVal[step] = code;
    record.macDly[step] = in.At(position + 1);
    record.extVal[step] = {in.At16(position + 2), in.At16(position + 4)};
    ++record.num;
    ++record.numXY;
    if (!in.EscapeAt(position + 6)) return 6;
    record.macDly[step] += in.At24(position + 7);
    return 10;
  }
  return 2;  // a code the stream carries without meaning: its step stays empty
}

std::uint16_t StreamLength(std::span<const std::uint8_t> header) {
  return static_cast<std::uint16_t>(header[2] | (header[3] << 8));
}

}  // namespace

MacroRecord TranslateMacroForDevice(MacroRecord record) {
  for (int step = 0; step < StepCount(record); ++step) {
    for (const Translation& t : kTranslations) {
      if (record.macVal[step] == t.programCode) {
        record.macVal[step] = t.deviceCode;
        break;
      }
    }
  }
  return record;
}

std::optional<std::vector<std::uint8_t>> EncodeMacroStream(const MacroRecord& record) {
  std::vector<std::uint8_t> stream;
  Append16(stream, record.macRpt);
  Append16(stream, 0);
  std::size_t tail = 0;
  for (int step = 0; step < StepCount(record); ++step) {
    tail = AppendStep(stream, record, step, tail);
    if (stream.size() > kMaxMacroStreamSize) return std::nullopt;
  }
  const auto stepBytes = static_cast<std::uint16_t>(stream.size() - 4);
  stream[2] = static_cast<std::uint8_t>(stepBytes & 0xFF);
  stream[3] = static_cast<std::uint8_t>(stepBytes >> 8);
  return stream;
}

MacroRecord DecodeMacroStream(std::span<const std::uint8_t> stream) {
  MacroRecord record{};
  if (stream.size() < 4) return record;
  const std::size_t total = std::min<std::size_t>(StreamLength(stream) + 4u, stream.size());
  const StreamReader in(stream.first(total));
  record.macRpt = in.At16(0);
  std::size_t position = 4;
  for (int step = 0; position < total && step < MaxMacroSteps; ++step)
    position += DecodeStep(in, position, record, step);
  return record;
}

int WriteMacroToDevice(DeviceLink& link, int slot, const MacroRecord& record) {
  if (slot < 0 || slot >= kMacroSlotCount) return 0;
  const auto stream = EncodeMacroStream(record);
  if (!stream) return -1;
  int result = 0;
  for (std::size_t offset = 0; offset < stream->size(); offset += kMacroChunkSize) {
    const std::size_t n = std::min(kMacroChunkSize, stream->size() - offset);
    result = link.SendDeviceCommand(kMacroCommand, static_cast<std::uint8_t>(slot),
                                    static_cast<std::uint16_t>(offset), n, stream->data() + offset);
  }
  return result;
}

std::optional<MacroRecord> ReadMacroFromDevice(DeviceLink& link, int slot) {
  if (slot < 0 || slot >= kMacroSlotCount) return std::nullopt;
  std::vector<std::uint8_t> stream;
  std::size_t chunks = 1;
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    FeatureReport reply{};
    if (link.ReadCommand(kMacroCommand, static_cast<std::uint8_t>(slot),
                         static_cast<std::uint16_t>(chunk * kMacroChunkSize), kMacroChunkSize, reply) == 0) {
      return std::nullopt;
    }
    stream.insert(stream.end(), reply.begin() + kAnswerStart, reply.begin() + kAnswerStart + kMacroChunkSize);
    if (chunk == 0) {
      const std::size_t total = StreamLength(stream) + 4u;
      if (total > kMaxMacroStreamSize) return std::nullopt;
      chunks = (total + kMacroChunkSize - 1) / kMacroChunkSize;
    }
  }
  return DecodeMacroStream(stream);
}

MacroRecord MacroOfRequest(const DeviceRequestBlock& request) {
  MacroRecord record;
  std::memcpy(&record, request.Data.data() + kMacroRecordOffset, sizeof record);
  return record;
}

void PutMacroInRequest(DeviceRequestBlock& request, const MacroRecord& record) {
  std::memcpy(request.Data.data() + kMacroRecordOffset, &record, sizeof record);
}

static_assert(kMacroRecordOffset + sizeof(MacroRecord) == kRequestDataSize);

}  // namespace mousecfg
