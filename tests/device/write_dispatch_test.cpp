#include <functional>
#include <vector>

#include "device/link_fixture.h"

namespace mousecfg {
namespace {

using WriteDispatchTest = LinkTest;

struct Sent {
  std::uint8_t command, subKind;
  std::uint16_t value;
  std::uint8_t length;
  std::vector<std::uint8_t> payload;
};

struct WriteCase {
  const char* name;
  std::uint8_t kind, subKind;
  std::function<void(DeviceRequestBlock&)> stage;
  std::vector<Sent> sent;
  int result;
};

void Bytes(DeviceRequestBlock& r, std::size_t offset, std::vector<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), r.Data.begin() + offset);
}

std::vector<std::uint8_t> Counting(std::uint8_t from, std::size_t count) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(from + i));
  return bytes;
}

void StageLighting(DeviceRequestBlock& r, std::uint8_t modeByte) {
  r.Data[0] = modeByte;
  Bytes(r, 2, {3, 1, 0x80, 0x7F});  // speed, direction, brightness, colour-enable mask
  r.Write16(6, 0x8001);
  for (int k = 0; k < 7; ++k) r.Write32(8 + 4 * k, 0x00332211u + 0x010101u * k);  // B G R
}

std::vector<std::uint8_t> LightingBlockPayload() {
  std::vector<std::uint8_t> block = {3, 1, 0x80, 0x7F};
  for (int k = 0; k < 7; ++k) {
    const auto step = static_cast<std::uint8_t>(k);
    block.insert(block.end(), {static_cast<std::uint8_t>(0x22 + step), static_cast<std::uint8_t>(0x11 + step),
                               static_cast<std::uint8_t>(0x33 + step)});  // G, R, B
  }
  return block;
}

TEST_F(WriteDispatchTest, SendsEachRequestAsItsCommands) {
  const WriteCase cases[] = {
      {"stamp 0x1234 of profile 2",
       ReqDeviceParam,
       1,
       [](auto& r) {
         r.Data[0] = 2;
         r.Write16(6, 0x1234);
       },
       {{0x02, 1, 4, 2, {0x12, 0x34}}},
       1},
      {"a profile past the four stamps has none to send",
       ReqDeviceParam,
       1,
       [](auto& r) { r.Data[0] = 4; },
       {},
       0},
      {"select profile", ReqDeviceParam, 2, [](auto& r) { r.Data[0] = 1; }, {{0x02, 2, 0, 1, {1}}}, 1},
      {"sleep time low byte first",
       ReqDeviceParam,
       3,
       [](auto& r) { r.Write16(10, 600); },
       {{0x02, 3, 0, 2, {0x58, 0x02}}},
       1},
      {"power-down time is never written", ReqDeviceParam, 4, [](auto& r) { r.Write16(12, 600); }, {}, 0},
      {"sensor byte", ReqDeviceParam, 5, [](auto& r) { r.Data[14] = 3; }, {{0x02, 5, 0, 1, {3}}}, 1},
      {"lift-off byte", ReqDeviceParam, 6, [](auto& r) { r.Data[15] = 2; }, {{0x02, 6, 0, 1, {2}}}, 1},
      {"unknown parameter", ReqDeviceParam, 9, [](auto&) {}, {}, 0},
      {"report rate divisor", ReqReportRate, 0, [](auto& r) { r.Data[0] = 8; }, {{0x03, 0, 0, 1, {8}}}, 1},
      {"key 3 of the main bank",
       ReqKeyAction,
       0,
       [](auto& r) {
         Bytes(r, 0, {3, 1, 0xF0, 0, 0});
       },
       {{0x04, 0, 12, 4, {1, 0xF0, 0, 0}}},
       1},
      {"key 16 of the main bank does not exist", ReqKeyAction, 0, [](auto& r) { r.Data[0] = 16; }, {}, 0},
      {"bank flag 1 chooses the extra bank",
       ReqKeyAction,
       0,
       [](auto& r) {
         Bytes(r, 0, {1, 9, 8, 7, 6});
         r.Write32(8, 1);
       },
       {{0x05, 0, 4, 4, {9, 8, 7, 6}}},
       1},
      {"extra key 0",
       ReqExtraKeyAction,
       0,
       [](auto& r) {
         Bytes(r, 0, {0, 5, 5, 5, 5});
         r.Write32(8, 1);
       },
       {{0x05, 0, 0, 4, {5, 5, 5, 5}}},
       1},
      {"extra key 2 does not exist",
       ReqExtraKeyAction,
       0,
       [](auto& r) {
         r.Data[0] = 2;
         r.Write32(8, 1);
       },
       {},
       0},
      {"DPI table",
       ReqDpiTable,
       0,
       [](auto& r) {
         r.Data[0] = 0x0F;
         r.Data[36] = 3;
         for (int k = 0; k < 8; ++k) r.Write32(4 + 4 * k, 0x10000u + 0x0101u * (k + 1));
         r.Write32(40, 0xABCD);
       },
       {{0x06, 0, 0, 20, {0x0F, 3, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 0xCD, 0xAB}}},
       1},
      {"DPI colours as G, R, B",
       ReqDpiColors,
       0,
       [](auto& r) {
         r.Write32(0, 0x00332211);
         r.Write32(28, 0x00FFFFFF);
       },
       {{0x07, 0, 0, 24, {0x22, 0x11, 0x33, 0, 0, 0, 0, 0, 0, 0,    0,    0,
                          0,    0,    0,    0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF}}},
       1},
      {"lighting with power-saving bit: header and block of mode 5",
       ReqLighting,
       0,
       [](auto& r) { StageLighting(r, 0x45); },
       {{0x09, 0, 0, 25, {0x45, 0x01, 0x80}}, {0x09, 0, 125, 25, LightingBlockPayload()}},
       1},
      {"lighting mode 12 sends only the header",
       ReqLighting,
       0,
       [](auto& r) { StageLighting(r, 0x4C); },
       {{0x09, 0, 0, 25, {0x4C, 0x01, 0x80}}},
       0},
      {"lighting mode 0 sends only the header",
       ReqLighting,
       0,
       [](auto& r) { StageLighting(r, 0); },
       {{0x09, 0, 0, 25, {0x00, 0x01, 0x80}}},
       0},
      {"option 1", ReqMiscOption, 1, [](auto& r) { r.Data[0] = 7; }, {{0x0A, 1, 0, 1, {7}}}, 1},
      {"option 5", ReqMiscOption, 5, [](auto& r) { r.Data[4] = 6; }, {{0x0A, 5, 0, 1, {6}}}, 1},
      {"move to wake", ReqMiscOption, 6, [](auto& r) { r.Data[5] = 1; }, {{0x0A, 6, 0, 1, {1}}}, 1},
      {"option 2 is never written", ReqMiscOption, 2, [](auto& r) { r.Data[0] = 7; }, {}, 0},
      {"info A part 1",
       ReqInfoA,
       1,
       [](auto& r) { Bytes(r, 0, Counting(1, 8)); },
       {{0x70, 1, 0, 8, Counting(1, 8)}},
       1},
      {"info A part 2",
       ReqInfoA,
       2,
       [](auto& r) { Bytes(r, 8, Counting(0x40, 16)); },
       {{0x70, 2, 0, 16, Counting(0x40, 16)}},
       1},
      {"info A part 3 does not exist", ReqInfoA, 3, [](auto&) {}, {}, 0},
      {"info B always as sub-kind 1",
       ReqInfoB,
       9,
       [](auto& r) { Bytes(r, 0, Counting(9, 8)); },
       {{0x71, 1, 0, 8, Counting(9, 8)}},
       1},
      {"unknown kind", 50, 0, [](auto&) {}, {}, 0},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Stage(c.kind, c.subKind);
    c.stage(link.DeviceRequest);
    link.ResetCommandSequence(0);
    wire.clear();
    EXPECT_EQ(ExecuteWriteRequest(link), c.result);
    std::vector<FeatureReport> expected;
    std::uint8_t sequence = 1;
    for (const Sent& s : c.sent) {
      FeatureReport report = CommandReport(s.command, sequence++, s.subKind, s.value, s.length);
      std::copy(s.payload.begin(), s.payload.end(), report.begin() + 9);
      expected.push_back(report);
    }
    EXPECT_EQ(SetReports(), expected);
  }
}

TEST_F(WriteDispatchTest, BluetoothConnectAndDisconnectGoToTheLibrary) {
  Stage(ReqLink);
  link.DeviceRequest.LinkDeviceNames = "Sim Mouse,Sim Mouse BT";
  link.DeviceRequest.LinkMessageNumber = 0x0400 + 1041;
  EXPECT_EQ(ExecuteWriteRequest(link), 1) << "the library took the call";
  ASSERT_EQ(simBle.Connections().size(), 1u);
  EXPECT_EQ(simBle.Connections()[0].deviceNames, "Sim Mouse,Sim Mouse BT");
  EXPECT_EQ(simBle.Connections()[0].messageNumber, 0x0400u + 1041);

  Stage(ReqBleDisconnect);
  EXPECT_EQ(ExecuteWriteRequest(link), 1);
  EXPECT_EQ(simBle.DisconnectCount(), 1);
  EXPECT_TRUE(wire.empty());

  simBle.BreakNextConnectCalls(1);
  Stage(ReqLink);
  EXPECT_EQ(ExecuteWriteRequest(link), 0) << "a connect call that failed";
  EXPECT_EQ(simBle.Connections().size(), 1u);
}

}  // namespace
}  // namespace mousecfg
