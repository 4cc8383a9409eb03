/*
 * Runs every read the dispatcher supports against the simulated mouse from LinkTest: round trips
 * of what a write stored, state that only the mouse sets, failed answers, the Bluetooth path and
 * requests with no read. Each case stages a kind and sub-kind into the link's request block, calls
 * ExecuteReadRequest and checks the positions in Data that the read fills, as well as the
 * exchanges logged on the wire.
 */
#include <functional>
#include <vector>

#include "device/dispatch/device_commands.h"
#include "device/link_fixture.h"

namespace mousecfg {
namespace {

using ReadDispatchTest = LinkTest;

struct RoundTrip {
  const char* name;
  std::uint8_t kind, subKind;
  std::function<void(DeviceRequestBlock&)> stage;  // what is written, and read back
  std::vector<std::size_t> fields;                 // Data positions the read fills
};

std::vector<std::size_t> Range(std::size_t from, std::size_t count) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < count; ++i) positions.push_back(from + i);
  return positions;
}

TEST_F(ReadDispatchTest, ReadsBackWhatWasWritten) {
  const RoundTrip cases[] = {
      {"sleep time", ReqDeviceParam, 3, [](auto& r) { r.Write16(10, 1800); }, Range(10, 2)},
      {"sensor byte", ReqDeviceParam, 5, [](auto& r) { r.Data[14] = 3; }, {14}},
      {"lift-off byte", ReqDeviceParam, 6, [](auto& r) { r.Data[15] = 2; }, {15}},
      {"report rate", ReqReportRate, 0, [](auto& r) { r.Data[0] = 4; }, {0}},
      {"main key 15", ReqKeyAction, 0,
       [](auto& r) {
         r.Data[0] = 15;
         r.Write32(1, 0x04030201);
       },
       Range(1, 4)},
      {"extra key 1", ReqExtraKeyAction, 0,
       [](auto& r) {
         r.Data[0] = 1;
         r.Write32(1, 0x0A0B0C0D);
         r.Write32(8, 1);
       },
       Range(1, 4)},
      {"DPI table", ReqDpiTable, 0,
       [](auto& r) {
         r.Data[0] = 0x7F;
         r.Data[36] = 2;
         for (int k = 0; k < 8; ++k) r.Write32(4 + 4 * k, 400u * (k + 1));
         r.Write32(40, 0x5555);
       },
       Range(0, 44)},
      {"DPI colours, red 0x11 green 0x22 blue 0x33 unchanged", ReqDpiColors, 0,
       [](auto& r) {
         for (int k = 0; k < 8; ++k) r.Write32(4 * k, 0x00332211u + 0x10u * k);
       },
       Range(0, 32)},
      {"lighting mode 5 with power-saving bit", ReqLighting, 0,
       [](auto& r) {
         r.Data[0] = 0x45;
         r.Data[2] = 2;
         r.Data[3] = 1;
         r.Data[4] = 0x90;
         r.Data[5] = 0x03;
         r.Write16(6, 0x8001);
         for (int k = 0; k < 7; ++k) r.Write32(8 + 4 * k, 0x00102030u * (k + 1) & 0x00FFFFFFu);
       },
       Range(0, 36)},
      {"option 1", ReqMiscOption, 1, [](auto& r) { r.Data[0] = 9; }, {0}},
      {"option 5", ReqMiscOption, 5, [](auto& r) { r.Data[4] = 8; }, {4}},
      {"info A part 1", ReqInfoA, 1,
       [](auto& r) {
         for (int i = 0; i < 8; ++i) r.Data[i] = 0xA0 + i;
       },
       Range(0, 8)},
      {"info A part 2", ReqInfoA, 2,
       [](auto& r) {
         for (int i = 8; i < 24; ++i) r.Data[i] = 0xB0 + i;
       },
       Range(8, 16)},
      {"info B", ReqInfoB, 1,
       [](auto& r) {
         for (int i = 0; i < 8; ++i) r.Data[i] = 0xC0 + i;
       },
       Range(0, 8)},
  };
  // The written block is kept so each field the read fills can be compared to what went out.
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.kind, c.subKind);
    c.stage(link.DeviceRequest);
    const DeviceRequestBlock written = link.DeviceRequest;
    ASSERT_NE(ExecuteWriteRequest(link), 0);

    DeviceRequestBlock cleared = written;  // index, bank and mode stay staged for the read
    for (std::size_t position : c.fields) cleared.Data[position] = 0;
    // Data[0] is put back after clearing because it carries the index or mode the read needs.
    // Where a case's fields include position 0, that byte is checked only for being kept.
    cleared.Data[0] = written.Data[0];
    link.DeviceRequest = cleared;
    EXPECT_EQ(ExecuteReadRequest(link), 1);
    for (std::size_t position : c.fields) {
      EXPECT_EQ(link.DeviceRequest.Data[position], written.Data[position]) << "Data " << position;
    }
  }
}

TEST_F(ReadDispatchTest, ReadsTheMouseState) {
  SimMouseState state = mouse.State();
  // Stamps are stored as bytes, and the read packs each pair high byte first: 0x12, 0x34 give
  // 0x1234 at Data 2, and the last pair 0xAB, 0xCD gives 0xABCD at Data 8.
  state.profileStamps = {0x12, 0x34, 0, 0, 0, 0, 0xAB, 0xCD};
  state.currentProfile = 2;
  state.pdTime = {0x10, 0x0E};
  state.chargeCount = 17;
  mouse.SetState(state);

  Stage(ReqLink);
  EXPECT_EQ(ExecuteReadRequest(link), 1);
  EXPECT_EQ(link.DeviceRequest.Read32(0), 1u);
  EXPECT_EQ(link.DeviceRequest.Read32(4), 100u);
  EXPECT_EQ(link.DeviceRequest.Read32(8), 4u);

  Stage(ReqDeviceParam, 1);
  EXPECT_EQ(ExecuteReadRequest(link), 1);
  EXPECT_EQ(link.DeviceRequest.Read16(2), 0x1234);
  EXPECT_EQ(link.DeviceRequest.Read16(8), 0xABCD);

  // Sub-kind 2 puts the current profile at Data 0, and 7 the charge count at Data 16. For 4,
  // pdTime {0x10, 0x0E} reads as 0x0E10 at Data 12, its first byte being the low one.
  const std::pair<std::uint8_t, std::uint16_t> params[] = {{2, 2}, {4, 0x0E10}, {7, 17}};
  for (const auto& [subKind, expected] : params) {
    Stage(ReqDeviceParam, subKind);
    EXPECT_EQ(ExecuteReadRequest(link), 1);
    const std::size_t position = subKind == 2 ? 0 : subKind == 4 ? 12 : 16;
    EXPECT_EQ(subKind == 4 ? link.DeviceRequest.Read16(position) : link.DeviceRequest.Data[position],
              expected)
        << "sub-kind " << int(subKind);
  }
}

TEST_F(ReadDispatchTest, LightingIsAskedFromTheBlockItWasWrittenTo) {
  Stage(ReqLighting);
  link.DeviceRequest.Data[0] = 0x45;
  ExecuteWriteRequest(link);
  wire.clear();
  link.DeviceRequest.Data[0] = 0;  // the read takes the mode from the header it reads
  link.ResetCommandSequence(0);
  ASSERT_EQ(ExecuteReadRequest(link), 1);
  EXPECT_EQ(link.DeviceRequest.Data[0], 0x45);
  // First the header is asked at offset 0 with length 25, then the block at offset 125. That
  // offset came from the mode in the header, since Data[0] was zeroed before the read.
  const auto sets = SetReports();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0], CommandReport(0x89, 1, 0, 0, 25));
  EXPECT_EQ(sets[1], CommandReport(0x89, 2, 0, 125, 25));
}

struct FailingRead {
  const char* name;
  std::uint8_t kind, subKind;
  std::function<void(SimMouse&)> fault;
};

TEST_F(ReadDispatchTest, AnswerThatCouldNotBeGotFailsAndKeepsTheBlock) {
  // The mouse holds values other than 0xEE, so any field a failed read copied would show in Data.
  SimMouseState state = mouse.State();
  state.reportRate = 2;
  state.ActiveProfile().dpiTable.fill(0x77);
  state.ActiveProfile().lightingBlocks[0] = {5};
  state.ActiveProfile().keyActions[0] = {1, 2, 3, 4};
  state.sensor = 9;
  mouse.SetState(state);

  const FailingRead cases[] = {
      {"report rate, get fails", ReqReportRate, 0, [](SimMouse& m) { m.FailNextGets(1); }},
      {"report rate, never answered", ReqReportRate, 0, [](SimMouse& m) { m.SilenceNextReads(5); }},
      {"DPI table, get fails", ReqDpiTable, 0, [](SimMouse& m) { m.FailNextGets(1); }},
      {"key action, get fails", ReqKeyAction, 0, [](SimMouse& m) { m.FailNextGets(1); }},
      {"sensor byte, get fails", ReqDeviceParam, 5, [](SimMouse& m) { m.FailNextGets(1); }},
      {"lighting header, get fails", ReqLighting, 0, [](SimMouse& m) { m.FailNextGets(1); }},
      {"lighting header, never answered", ReqLighting, 0, [](SimMouse& m) { m.SilenceNextReads(5); }},
  };
  for (const FailingRead& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.kind, c.subKind);
    // Data 1 to 63 are marked with 0xEE while Data[0] keeps its staged value, so the comparison
    // catches a write to any of them.
    std::fill(link.DeviceRequest.Data.begin() + 1, link.DeviceRequest.Data.begin() + 64, 0xEE);
    const DeviceRequestBlock before = link.DeviceRequest;
    c.fault(mouse);
    wire.clear();
    EXPECT_EQ(ExecuteReadRequest(link), 0);
    EXPECT_EQ(link.DeviceRequest.Data, before.Data);
    // A failed get stops after one set; a mouse that never answers gets 5 sets before the read
    // gives up.
    EXPECT_EQ(Events(WireEvent::kSet).size(), Events(WireEvent::kGetFail).size() == 1 ? 1u : 5u);
  }
}

TEST_F(ReadDispatchTest, BluetoothReadsOnlySendTheirCommand) {
  struct Case {
    const char* name;
    std::uint8_t kind, subKind, lightingPart, keyIndex;
    const char* text;  // start of the report text; nullptr: nothing is sent
    int waited;        // ms after the command
  };
  // Text is compared over 27 characters, which is nine bytes as two hex digits and a space each.
  // Key index 3 becomes offset 0x0c with length 4, and staged mode 0x45 makes the lighting block
  // ask offset 0x7d (125), the same as the USB read. Stamps wait 160 ms more, while the other
  // reads wait 80.
  const Case cases[] = {
      {"stamps wait longer", ReqDeviceParam, 1, 0, 0, "06 00 00 82 01 01 00 00 08 ", 160},
      {"DPI colours", ReqDpiColors, 0, 0, 0, "06 00 00 87 01 00 00 00 18 ", 80},
      {"key action", ReqKeyAction, 0, 0, 3, "06 00 00 84 01 00 0c 00 04 ", 80},
      {"key action out of range sends nothing", ReqExtraKeyAction, 0, 0, 2, nullptr, 0},
      {"lighting header", ReqLighting, 0, 1, 0, "06 00 00 89 01 00 00 00 19 ", 80},
      {"lighting block of the staged mode", ReqLighting, 0, 2, 0x45, "06 00 00 89 01 00 7d 00 19 ", 80},
      {"lighting, no part", ReqLighting, 0, 0, 0, nullptr, 0},
  };
  // With this flag set, reads go over the traced Bluetooth link as text reports and not as HID
  // exchanges.
  link.BleLinkActive = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.kind, c.subKind);
    link.DeviceRequest.LightingReadPart = c.lightingPart;
    link.DeviceRequest.Data[0] = c.keyIndex;
    link.ResetCommandSequence(0);
    wire.clear();
    const Millis start = clock.Now();
    EXPECT_EQ(ExecuteReadRequest(link), 1);
    // Cases that send nothing still return 1 and must leave the clock where it was.
    if (c.text == nullptr) {
      EXPECT_TRUE(wire.empty());
      EXPECT_EQ(clock.Now(), start);
      continue;
    }
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].event, WireEvent::kBle);
    EXPECT_EQ(wire[0].text.substr(0, 27), c.text);
    // Each sent command costs 80 ms, plus the wait its read adds.
    EXPECT_EQ((clock.Now() - start).count(), 80 + c.waited);
  }
}

TEST_F(ReadDispatchTest, UnknownRequestsDoNothing) {
  // Sub-kinds past the known ones and kinds that only a write handles must return 0 without any
  // exchange.
  const std::pair<std::uint8_t, std::uint8_t> requests[] = {{ReqDeviceParam, 8}, {ReqMiscOption, 6},
                                                            {ReqInfoA, 3},       {ReqOpenDevice, 0},
                                                            {ReqCloseDevice, 0}, {ReqBleDisconnect, 0}};
  for (const auto& [kind, subKind] : requests) {
    Stage(kind, subKind);
    EXPECT_EQ(ExecuteReadRequest(link), 0) << "kind " << int(kind) << "/" << int(subKind);
  }
  EXPECT_TRUE(wire.empty());
}

}  // namespace
}  // namespace mousecfg
