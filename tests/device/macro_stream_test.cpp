/*
 * Checks how a macro record turns into the byte stream a mouse slot stores and back, then how that
 * stream is written and read in chunks over the simulated link. The pure tests build records from
 * Step lists with Record, run TranslateMacroForDevice where program codes must become device
 * codes, and compare EncodeMacroStream or DecodeMacroStream with literal streams. MacroWriteTest
 * stages a slot and a record into the link's request block before each write or read, so each
 * check sees only that request's reports.
 */
#include "device/macro/macro_stream.h"

#include <vector>

#include "device/link_fixture.h"

namespace mousecfg {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace Code = MacroStepCode;
namespace State = MacroStepState;

// One step as a test writes it; fields left out stay zero, so {Code::StepWheel} is a bare code
// with no state, delay or distances.
struct Step {
  std::uint8_t code;
  std::uint8_t state = 0;
  std::uint32_t delay = 0;
  std::uint16_t x = 0, y = 0;
};

// Fills the record's parallel arrays index by index and sets num to the step count; slots past num
// keep their zeroed values. The loop does not check bounds, so steps must not outnumber the
// record's slots.
MacroRecord Record(std::vector<Step> steps, std::uint16_t repeat = 1) {
  MacroRecord record{};
  record.macRpt = repeat;
  record.num = static_cast<std::uint16_t>(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    record.macVal[i] = steps[i].code;
    record.macSta[i] = steps[i].state;
    record.macDly[i] = steps[i].delay;
    record.extVal[i] = {steps[i].x, steps[i].y};
  }
  return record;
}

// The stream of a record with repeat count 1: header, then the step bytes.
Bytes Stream(Bytes steps) {
  // Repeat count, then step byte count, each as two little-endian bytes; 8 step bytes give {1, 0,
  // 8, 0}.
  Bytes stream = {1, 0, static_cast<std::uint8_t>(steps.size() & 0xFF),
                  static_cast<std::uint8_t>(steps.size() >> 8)};
  stream.insert(stream.end(), steps.begin(), steps.end());
  return stream;
}

constexpr std::uint8_t kA = 0x04;

TEST(MacroStream, EncodesStepsInTheDeviceForm) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool translate;
    Bytes stream;
  };
  // Traced from the cases: a key step is its code plus one byte whose high bit marks key up and
  // whose low seven bits hold the delay, so A up after 3 ms is 0x04, 0x83. A longer delay
  // saturates that byte at 0x7F (0xFF for up) and adds 0xFF and three little-endian bytes of the
  // rest: 200 ms up gives 0xFF, 0xFF, 73, since 127 + 73 = 200. Move distances are signed 16-bit
  // little-endian, so left 5 is 0xFB, 0xFF.
  const Case cases[] = {
      {"no steps", {}, false, {1, 0, 0, 0}},
      {"key A down 10 ms, up 200 ms",
       {{kA, State::KeyDown, 10}, {kA, State::KeyUp, 200}},
       false,
       {1, 0, 8, 0, 0x04, 0x0A, 0x04, 0xFF, 0xFF, 0x49, 0, 0}},
      {"key down with a long delay",
       {{kA, State::KeyDown, 128}},
       false,
       Stream({0x04, 0x7F, 0xFF, 0x01, 0, 0})},
      {"left button translated", {{Code::StepLeftButton, State::KeyDown, 0}}, true, Stream({0xE8, 0x00})},
      {"left button as stored is carried bare",
       {{Code::StepLeftButton, State::KeyDown, 0}},
       false,
       Stream({0xF1})},
      {"left button as stored after a key borrows its zero byte",
       {{kA, State::KeyDown, 5}, {Code::StepLeftButton, State::KeyDown, 0}},
       false,
       Stream({0x04, 0x05, 0xF1, 0x00})},
      {"move left and up 5, 7 with 300 ms",
       {{Code::StepMove, State::MoveLeftUp, 300, 5, 7}},
       true,
       Stream({0xFE, 0xFF, 0xFB, 0xFF, 0xF9, 0xFF, 0xFF, 0x2D, 0, 0})},
      {"move right and down keeps the signs",
       {{Code::StepMove, State::MoveRightDown, 20, 5, 7}},
       true,
       Stream({0xFE, 20, 5, 0, 7, 0})},
      {"move left and down negates x",
       {{Code::StepMove, State::MoveLeftDown, 0, 1, 2}},
       true,
       Stream({0xFE, 0, 0xFF, 0xFF, 2, 0})},
      {"move right and up negates y",
       {{Code::StepMove, State::MoveRightUp, 0, 1, 2}},
       true,
       Stream({0xFE, 0, 1, 0, 0xFE, 0xFF})},
      {"DPI step to level 3 at once", {{Code::StepDpi, 0, 0, 3}}, true, Stream({0xFD, 0x03})},
      {"DPI step to level 3 after 1000 ms",
       {{Code::StepDpi, 0, 1000, 3}},
       true,
       Stream({0xFD, 0x03, 0xFF, 0xE8, 0x03, 0x00})},
      {"delay step first", {{Code::StepDelay, 0, 50}}, false, Stream({0x00})},
      {"delay step after a short key step",
       {{kA, State::KeyUp, 3}, {Code::StepDelay, 0, 50}},
       false,
       Stream({0x04, 0x83, 0x00, 0x00})},
      {"bare codes pass their borrowed bytes on",
       {{Code::StepDpi, 0, 1, 2}, {Code::StepWheel}, {Code::StepDelay}},
       true,
       Stream({0xFD, 0x02, 0xFF, 1, 0, 0, 0xF7, 0, 0, 0, 0, 0, 0x00, 0, 0, 0, 0, 0})},
      {"a delay beyond 24 bits is sent as the longest one",
       {{kA, State::KeyUp, 0xFFFFFFFF}},
       false,
       Stream({0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroRecord record = Record(c.steps);
    if (c.translate) record = TranslateMacroForDevice(record);
    EXPECT_EQ(EncodeMacroStream(record), c.stream);
  }
}

// Each listed program code gets its own step, paired with the device code it must become; 247,
// 249, key 4 and 0 pass through unchanged.
TEST(MacroStream, TranslatesOnlyTheProgramsButtonMoveAndDpiCodes) {
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> codes = {
      {241, 0xE8}, {242, 0xEA}, {243, 0xE9}, {244, 0xEB}, {245, 0xEC}, {246, 0xFE},
      {248, 0xFD}, {247, 247},  {249, 249},  {4, 4},      {0, 0}};
  std::vector<Step> steps;
  for (const auto& [program, device] : codes) steps.push_back({program});
  MacroRecord record = Record(steps);
  record.macVal[steps.size()] = 241;  // beyond the step count: left alone
  const MacroRecord translated = TranslateMacroForDevice(record);
  for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(translated.macVal[i], codes[i].second) << i;
  EXPECT_EQ(translated.macVal[steps.size()], 241);
}

// A record holds 500 steps, so the encoder must stop there instead of walking 60000 slots: 4
// header bytes plus 500 one-byte steps make 504.
TEST(MacroStream, TakesAtMostTheStepsARecordHolds) {
  MacroRecord record = Record({});
  record.num = 60000;                             // as a damaged file may carry it
  const auto stream = EncodeMacroStream(record);  // 500 delay steps of one byte each
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(stream->size(), 504u);
}

// The header gives repeat 2 and 26 step bytes, and 2 + 6 + 10 + 2 + 6 = 26, so the trailing 0xAA
// bytes lie outside the stream. The move's 300 ms is its delay byte 0xFF (255) plus the escaped
// 0x2D (45).
TEST(MacroStream, DecodesTheDeviceForm) {
  const Bytes stream = {2,    0,    26,   0,    0x04, 0x0A,                    // A down after 10 ms
                        0x04, 0xFF, 0xFF, 0x49, 0,    0,                       // A up after 200 ms
                        0xFE, 0xFF, 0xFB, 0xFF, 0xF9, 0xFF, 0xFF, 0x2D, 0, 0,  // move -5, -7
                        0xF7, 0x00,                                            // no meaning: an empty step
                        0xFD, 0x03, 0xFF, 0xE8, 0x03, 0x00,                    // DPI level 3 after 1000 ms
                        0xAA, 0xAA};                                           // past the stream's length
  const MacroRecord record = DecodeMacroStream(stream);
  EXPECT_EQ(record.macRpt, 2);
  EXPECT_EQ(record.num, 4);
  EXPECT_EQ(record.numXY, 1);
  EXPECT_EQ(record.numCpi, 1);
  const std::vector<Step> expected = {{kA, State::KeyDown, 10},
                                      {kA, State::KeyUp, 200},
                                      {0xFE, 0, 300, 0xFFFB, 0xFFF9},
                                      {0, 0, 0},
                                      {0xFD, 0, 1000, 3}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(record.macVal[i], expected[i].code);
    EXPECT_EQ(record.macSta[i], expected[i].state);
    EXPECT_EQ(record.macDly[i], expected[i].delay);
    EXPECT_EQ(record.extVal[i], (MacroExtra{expected[i].x, expected[i].y}));
  }
  EXPECT_EQ(record.macVal[5], 0);
}

// The header's length decides in both directions: bytes after it are ignored, and a header that
// claims more is cut at the last byte present.
TEST(MacroStream, DecoderStopsAtTheStreamsEnd) {
  // A long-delay key whose escape lies beyond the length the header gives.
  const Bytes stream = {1, 0, 2, 0, 0x04, 0x7F, 0xFF, 0x10, 0, 0};
  const MacroRecord record = DecodeMacroStream(stream);
  // Only 0x04 and 0x7F fall within the two step bytes, so the delay is 127 and the escape with
  // 0x10 is never read.
  EXPECT_EQ(record.num, 1);
  EXPECT_EQ(record.macDly[0], 127u);
  // A header that claims more than there is.
  const MacroRecord cut = DecodeMacroStream(Bytes{1, 0, 200, 0, 0xFE, 0x05});
  EXPECT_EQ(cut.num, 1);
  EXPECT_EQ(cut.macDly[0], 5u);
  EXPECT_EQ(cut.extVal[0], (MacroExtra{0, 0}));
}

class MacroWriteTest : public LinkTest {
 protected:
  void StageMacro(int slot, const MacroRecord& record) {
    Stage(ReqMacro);
    link.DeviceRequest.Data[0] = static_cast<std::uint8_t>(slot);
    PutMacroInRequest(link.DeviceRequest, record);
    // The sequence restarts so this request's first report carries sequence 1, and the wire is
    // cleared so SetReports counts only the next request.
    link.ResetCommandSequence(0);
    wire.clear();
  }
};

// Key steps of 6 bytes, 2 bytes and one bare code of 1 byte make a stream of any length.
MacroRecord RecordOfStreamLength(std::size_t length) {
  std::vector<Step> steps;
  // The length must be at least 4. For 33: 29 step bytes is odd, so a delay step goes first, where
  // it takes one byte (after a key it takes two). That leaves 28, which four 6-byte keys bring
  // down to 4, and two 2-byte keys then use up.
  std::size_t stepBytes = length - 4;
  if (stepBytes % 2 == 1) {
    steps.push_back({Code::StepDelay});
    --stepBytes;
  }
  for (; stepBytes >= 6 && stepBytes != 8; stepBytes -= 6) steps.push_back({kA, State::KeyDown, 1000});
  for (; stepBytes > 0; stepBytes -= 2) steps.push_back({kA, State::KeyUp, 1});
  return Record(steps);
}

TEST_F(MacroWriteTest, SendsTheStreamInChunksOf32AtTheirOffsets) {
  struct Case {
    const char* name;
    int slot;
    std::size_t streamLength;
    int result;
    std::size_t chunks;
    std::size_t lastChunkLength;
  };
  // Chunks carry up to 32 bytes each: 33 bytes go out at offsets 0 and 32, the second holding 1
  // byte, and 512 fill 16 chunks. 513 bytes return -1 and slot 16 returns 0, and neither sends a
  // report.
  const Case cases[] = {
      {"an empty macro is one chunk of 4 bytes", 3, 4, 1, 1, 4},
      {"33 bytes", 15, 33, 1, 2, 1},
      {"exactly 512 bytes", 0, 512, 1, 16, 32},
      {"513 bytes are refused", 0, 513, -1, 0, 0},
      {"slot 16 does not exist", 16, 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MacroRecord record = RecordOfStreamLength(c.streamLength);
    // value_or makes a refused encoding count as 513 long, so the over-long case passes this check
    // and goes on to the write.
    ASSERT_EQ(EncodeMacroStream(record).value_or(Bytes(513)).size(), c.streamLength);
    StageMacro(c.slot, record);
    EXPECT_EQ(ExecuteWriteRequest(link), c.result);
    const auto reports = SetReports();
    ASSERT_EQ(reports.size(), c.chunks);
    for (std::size_t i = 0; i < reports.size(); ++i) {
      // Following CommandReport: byte 3 is the command, 5 the slot as sub-kind, 6 and 7 the
      // little-endian offset, 8 the chunk length.
      EXPECT_EQ(reports[i][3], 0x08);
      EXPECT_EQ(reports[i][5], c.slot);
      EXPECT_EQ(reports[i][6] | (reports[i][7] << 8), static_cast<int>(32 * i));
      EXPECT_EQ(reports[i][8], i + 1 == reports.size() ? c.lastChunkLength : 32u);
    }
  }
  StageMacro(3, Record({}));
  ExecuteWriteRequest(link);
  EXPECT_EQ(SetReports().front(), CommandReport(0x08, 1, 3, 0, 4, {1, 0, 0, 0}));
}

// 100 bytes make four chunks; the first set fails and is logged as kSetFail, and the other three
// still go out while the request reports success.
TEST_F(MacroWriteTest, AFailedChunkDoesNotStopTheRest) {
  StageMacro(2, RecordOfStreamLength(100));
  mouse.FailNextSets(1);
  EXPECT_EQ(ExecuteWriteRequest(link), 1);
  EXPECT_EQ(Events(WireEvent::kSetFail).size(), 1u);
  EXPECT_EQ(SetReports().size(), 3u);
}

TEST_F(MacroWriteTest, ReadsBackWhatWasWritten) {
  const MacroRecord written =
      TranslateMacroForDevice(Record({{kA, State::KeyDown, 10},
                                      {Code::StepRightButton, State::KeyUp, 400},
                                      {Code::StepMove, State::MoveRightDown, 260, 300, 2},
                                      {Code::StepDpi, 0, 0, 2}},
                                     5));
  for (int slot : {0, 7, 15}) {
    SCOPED_TRACE(slot);
    StageMacro(slot, written);
    ASSERT_EQ(ExecuteWriteRequest(link), 1);
    // Staged with a different record, so a read that left the block alone would not match.
    StageMacro(slot, Record({{kA}}));
    ASSERT_EQ(ExecuteReadRequest(link), 1);
    MacroRecord expected = written;
    expected.macSta[2] = 0;  // a move's direction is in the signs of its distances
    expected.numXY = 1;
    expected.numCpi = 1;
    EXPECT_EQ(MacroOfRequest(link.DeviceRequest), expected);
  }
  // A long macro comes back over several chunks.
  const MacroRecord longMacro = RecordOfStreamLength(512);
  StageMacro(9, longMacro);
  ASSERT_EQ(ExecuteWriteRequest(link), 1);
  StageMacro(9, {});
  ASSERT_EQ(ExecuteReadRequest(link), 1);
  EXPECT_EQ(MacroOfRequest(link.DeviceRequest).num, longMacro.num);
  // StageMacro cleared the write's reports, so these 16 sets are the read's requests, one per
  // 32-byte chunk of 512.
  EXPECT_EQ(SetReports().size(), 16u);
}

// A silent mouse and slot 16 must both leave a zeroed record in the request, not the staged one.
TEST_F(MacroWriteTest, AFailedReadGivesAnEmptyMacroAndFails) {
  StageMacro(4, Record({{kA, State::KeyDown, 1}}));
  ASSERT_EQ(ExecuteWriteRequest(link), 1);
  struct Case {
    const char* name;
    int slot;
    int silentReads;
  };
  const Case cases[] = {
      {"no answer to the first chunk", 4, 5},
      {"slot 16", 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageMacro(c.slot, Record({{kA, State::KeyDown, 1}}));
    mouse.SilenceNextReads(c.silentReads);
    EXPECT_EQ(ExecuteReadRequest(link), 0);
    EXPECT_EQ(MacroOfRequest(link.DeviceRequest), MacroRecord{});
  }
  // A stream whose header claims more than a slot holds.
  SimMouseState state = mouse.State();
  // 509 plus the 4 header bytes is 513, one past the 512 a write accepts, so the read stops after
  // its first chunk request.
  state.profiles[0].macroStreams[5][2] = 0xFD;
  state.profiles[0].macroStreams[5][3] = 0x01;  // 509 step bytes
  mouse.SetState(state);
  StageMacro(5, Record({{kA}}));
  EXPECT_EQ(ExecuteReadRequest(link), 0);
  EXPECT_EQ(SetReports().size(), 1u);
}

}  // namespace
}  // namespace mousecfg
