// Input reports of the mouse's own buttons turned into device events and link messages, and
// device events turned into window messages.
#include <gtest/gtest.h>

#include "device/events/device_messages.h"
#include "device/input/event_dispatch.h"
#include "key_report_fixture.h"
#include "sim/sim_mouse_buttons.h"

namespace mousecfg {
namespace {

using Msg = FakeMainWindow::Message;

// Page keys 0, 2, 3 and 5 carry device key numbers 1, 3, 4 and 6; the second and the fifth page
// key share number 7, which thus belongs to page key 1.
const char* const kFeatureIni =
    "[KEYMAP]\nK1_MAP=1\nK2_MAP=7\nK3_MAP=3\nK4_MAP=4\nK5_MAP=7\nK6_MAP=6\n"
    "[LEDMAP]\nLED0_MAP=5\n";

// The function code whose release queues a lighting key event carrying the report's lighting byte.
constexpr int kLightingFunction = 16;

// isUSB 1 is the cable and 0 the receiver. bindings set function codes on profile 0's page keys,
// reports are fed in order, and events and messages are the expected outcome.
struct ReportCase {
  const char* name;
  int isUSB;
  std::vector<std::pair<int, int>> bindings;  // page key index -> function code
  std::vector<SimKeyReportState> reports;
  std::vector<DeviceEvent> events;
  std::vector<Msg> messages;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// keys is the pressed-key bit mask. Profile 3, rate 4 and lighting 0xC5 are fixed so the events
// that carry them are easy to predict.
SimKeyReportState Keys(uint16_t keys, uint8_t dpiLevel = 2, uint16_t dpi = 800) {
  SimKeyReportState s;
  s.keys = keys;
  s.dpiLevel = dpiLevel;
  s.dpi = dpi;
  s.profile = 3;
  s.rate = 4;
  s.lighting = 0xC5;
  return s;
}

// A report that also carries the receiver's link byte.
SimKeyReportState Link(uint8_t link, uint16_t keys = 0) {
  SimKeyReportState s = Keys(keys);
  s.link = link;
  return s;
}

class KeyReportTest : public ::testing::TestWithParam<ReportCase>, protected KeyReportFixture {
 protected:
  KeyReportTest() : KeyReportFixture(kFeatureIni) {
    // Enables DPI levels 1 to 3 of profile 0 only, so a report at level 5 names a disabled level.
    for (int level : {1, 2, 3}) record_.dpiProfiles[0].levels[level - 1].enabled = 1;
  }
};

TEST_P(KeyReportTest, QueuesEventsAndSendsLinkMessages) {
  // The processor runs on this thread, which made the window, so its sends are handled at once.
  // The Pump after each report handles its posts in order.
  for (const auto& [page, code] : GetParam().bindings)
    record_.keyMaps[0][KeyButtonName(page)].functionCode = code;
  const InputRecordInfo record{kDevTypeMouse, GetParam().isUSB, "MouseA"};
  for (const SimKeyReportState& report : GetParam().reports) {
    processor_.OnInputReport(1, record, SimKeyReport(report));
    window_.Pump();
  }
  EXPECT_EQ(Drain(), GetParam().events);
  EXPECT_EQ(window_.Handled(), GetParam().messages);
  // Every case leaves the flag, which starts at 1, at 0.
  EXPECT_EQ(bleLinkActive_, 0);
}

// A sent status poll with wParam 1 and lParam 0, the only message of each cable case. The receiver
// cases poll with lParam 1.
const Msg kCablePoll{WM_DeviceStatusPoll, 1, 0, true};

// A DPI key event comes only on release, once however long the key is held, with the reported
// level as value. Level 0 is accepted although only levels 1 to 3 are enabled, and function 11
// also acts as a DPI key. A DPI change gives an event only after a first report has set the
// baseline. On the receiver, link 1, link 0 with a key, link 0 and link 1 give polls for the
// first, second and fourth reports, a posted WM_BleConnectRequest for the third, and no event.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyReportTest,
    ::testing::Values(
        ReportCase{"DpiKeyGivesOneEventOnRelease",
                   1,
                   {{0, kDpiFunction}},
                   {Keys(0), Keys(1), Keys(1), Keys(0)},
                   {{1, kDpiKeyEvent, 0, 2}},
                   {kCablePoll}},
        ReportCase{"PressWithoutReleaseGivesNothing", 1, {{0, kDpiFunction}}, {Keys(1)}, {}, {kCablePoll}},
        ReportCase{"DpiLevelNotEnabledGivesNothing",
                   1,
                   {{0, kDpiFunction}},
                   {Keys(1, 5), Keys(0, 5)},
                   {},
                   {kCablePoll}},
        ReportCase{"DpiLevelZeroCountsAsLevelOne",
                   1,
                   {{0, 11}},
                   {Keys(1, 0), Keys(0, 0)},
                   {{1, kDpiKeyEvent, 0, 0}},
                   {kCablePoll}},
        ReportCase{"ProfileLightingAndRateKeys",
                   1,
                   {{1, kProfileFunction}, {2, kLightingFunction}, {3, kRateFunction}},
                   {Keys(0b1110), Keys(0)},
                   {{1, kProfileKeyEvent, 1, 3}, {1, kLightingKeyEvent, 2, 0xC5}, {1, kRateKeyEvent, 3, 4}},
                   {kCablePoll}},
        ReportCase{"UnboundOrOtherFunctionGivesNothing",
                   1,
                   {{0, 1}},
                   {Keys(0b11), Keys(0), Keys(1 << 12), Keys(0)},
                   {},
                   {kCablePoll}},
        ReportCase{"SharedKeymapNumberLeadsToTheFirstKey",
                   1,
                   {{1, kProfileFunction}, {4, kDpiFunction}},
                   {Keys(1 << 6), Keys(0)},
                   {{1, kProfileKeyEvent, 6, 3}},
                   {kCablePoll}},
        ReportCase{"DpiChangeAfterTheFirstReport",
                   1,
                   {},
                   {Keys(0, 2, 800), Keys(0, 2, 800), Keys(0, 3, 1600)},
                   {{1, kDpiChangedEvent, 0, 0}},
                   {kCablePoll}},
        ReportCase{"ReceiverLinkDownAndUp",
                   0,
                   {{0, kDpiFunction}},
                   {Link(1), Link(0, 1), Link(0, 0), Link(1)},
                   {},
                   {{WM_DeviceStatusPoll, 1, 1, true},
                    {WM_DeviceStatusPoll, 1, 1, true},
                    {WM_BleConnectRequest, 0, 0, false},
                    {WM_DeviceStatusPoll, 1, 1, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyReportTest, ReportOtherThanKeyReportChangesOnlyTheLinkState) {
  record_.keyMaps[0][KeyButtonName(0)].functionCode = kDpiFunction;
  const InputRecordInfo receiver{kDevTypeMouse, 0, "MouseA"};
  auto pressed = SimKeyReport(Keys(1));
  // Byte 0 set to 4 makes this something other than a key report, so it is not taken as a press
  // and the following release queues nothing.
  pressed[0] = 4;
  processor_.OnInputReport(1, receiver, pressed);
  processor_.OnInputReport(1, receiver, SimKeyReport(Keys(0)));
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(processor_.WirelessLinkUp, 1);
}

TEST_F(KeyReportTest, KeyAndLedMapsFollowTheDeviceFileReadOnce) {
  const auto opened = ReadWholeFileOpenCount();
  maps_.LoadKeyAndLedMaps(tmp_ / "res/MouseVanta/MouseA");
  // Both maps come from a single open of DeviceFeature.ini.
  EXPECT_EQ(ReadWholeFileOpenCount() - opened, 1u);
  EXPECT_EQ(maps_.KeyIndexMap(), (std::map<int, int>{{0, 6}, {1, 0}, {3, 2}, {4, 3}, {6, 5}, {7, 1}}));
  EXPECT_EQ(maps_.LedEventMap().at(0), 5);
  // The LED map answers 0 for an index the file does not set.
  EXPECT_EQ(maps_.LedEventMap().at(13), 0);
}

TEST_F(KeyReportTest, KeyReleasesReadTheDeviceFileAgainOnlyAfterItChanged) {
  record_.keyMaps[0][KeyButtonName(0)].functionCode = kProfileFunction;
  record_.keyMaps[0][KeyButtonName(2)].functionCode = kLightingFunction;
  const InputRecordInfo cable{kDevTypeMouse, 1, "MouseA"};
  const auto releaseDeviceKey0 = [&] {
    processor_.OnInputReport(1, cable, SimKeyReport(Keys(1)));
    processor_.OnInputReport(1, cable, SimKeyReport(Keys(0)));
  };
  const auto opened = ReadWholeFileOpenCount();
  // Three press-release cycles read the file once between them, and each queues a profile event
  // with value 3.
  for (int i = 0; i < 3; ++i) releaseDeviceKey0();
  EXPECT_EQ(ReadWholeFileOpenCount() - opened, 1u);
  const DeviceEvent profile{1, kProfileKeyEvent, 0, 3};
  EXPECT_EQ(Drain(), (std::vector<DeviceEvent>{profile, profile, profile}));

  // Device key 1 moves to the third page key.
  tmp_.Write("res/MouseVanta/MouseA/Config/DeviceFeature.ini", "[KEYMAP]\nK1_MAP=3\nK3_MAP=1\n");
  releaseDeviceKey0();
  releaseDeviceKey0();
  // After the file changed, two more cycles read it once more, and the key now acts as the
  // lighting key.
  EXPECT_EQ(ReadWholeFileOpenCount() - opened, 2u);
  const DeviceEvent lighting{1, kLightingKeyEvent, 0, 0xC5};
  EXPECT_EQ(Drain(), (std::vector<DeviceEvent>{lighting, lighting}));
}

struct DispatchCase {
  const char* name;
  DeviceEvent event;
  std::vector<Msg> messages;
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class EventDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(EventDispatchTest, TurnsTheEventIntoItsMessage) {
  TempProgramFolder tmp;
  tmp.Write("res/MouseVanta/MouseA/Config/DeviceFeature.ini", kFeatureIni);
  KeyAndLedMaps maps;
  maps.LoadKeyAndLedMaps(tmp / "res/MouseVanta/MouseA");
  // Record 0 is a mouse and record 1 has type 2. Record index 7 names no record.
  std::vector<DeviceRecord> records(2);
  records[0].DevType = kDevTypeMouse;
  records[1].DevType = 2;
  FakeMainWindow window;
  DispatchDeviceEvent(GetParam().event, maps, records, window);
  window.Pump();
  EXPECT_EQ(window.Handled(), GetParam().messages);
}

// wParam is page key × 256 plus the value. The event's key plus one is looked up in the key map,
// so key 6 becomes page key 1 through number 7, and key 4, whose number 5 is unmapped, gives
// nothing. Lighting 0xC5 loses bit 6 and becomes 0x85. Lighting and rate are sent and the rest
// posted, and DpiChanged gives the event's record index 1 as lParam.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventDispatchTest,
    ::testing::Values(
        DispatchCase{"DpiKeyPosted", {0, kDpiKeyEvent, 3, 3}, {{WM_DeviceDpiKey, 3 * 256 + 3, 0}}},
        DispatchCase{"DpiKeyWithValueZeroGivesNothing", {0, kDpiKeyEvent, 0, 0}, {}},
        DispatchCase{
            "ProfileKeyPosted", {0, kProfileKeyEvent, 6, 2}, {{WM_DeviceProfileKey, 1 * 256 + 2, 0}}},
        DispatchCase{"LightingValueLosesBit6AndIsSent",
                     {0, kLightingKeyEvent, 0, 0xC5},
                     {{WM_DeviceLedKey, 0 * 256 + 0x85, 0, true}}},
        DispatchCase{"RateKeySent", {0, kRateKeyEvent, 2, 4}, {{WM_DeviceRateKey, 2 * 256 + 4, 0, true}}},
        DispatchCase{"LightingAndRateOnlyForMice", {1, kLightingKeyEvent, 0, 1}, {}},
        DispatchCase{"UnknownRecordGivesNothing", {7, kRateKeyEvent, 0, 1}, {}},
        DispatchCase{"DpiChangedPosted", {1, kDpiChangedEvent, 0, 0}, {{WM_DeviceDpiChanged, 0, 1}}},
        DispatchCase{"KeyWithoutMapEntryGivesNothing", {0, kProfileKeyEvent, 4, 1}, {}},
        DispatchCase{"KeyIndexAbove19GivesNothing", {0, kProfileKeyEvent, 20, 1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mousecfg
