#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "device/link_fixture.h"
#include "platform/hid/hid_error.h"
#include "platform/time/clock.h"

namespace mousecfg {
namespace {

using TransportTest = LinkTest;

TEST_F(TransportTest, FramesCommandsIntoReportSix) {
  std::array<std::uint8_t, 32> full{};
  for (std::size_t i = 0; i < full.size(); ++i) full[i] = static_cast<std::uint8_t>(0xA0 + i);
  FeatureReport fullReport = CommandReport(0x70, 1, 2, 0, 32);
  std::copy(full.begin(), full.end(), fullReport.begin() + 9);

  struct Case {
    const char* name;
    std::uint8_t sequenceBefore;
    std::uint8_t command, subKind;
    std::uint16_t value;
    std::size_t length;
    const std::uint8_t* payload;
    FeatureReport expected;
  };
  const std::uint8_t two[] = {0x12, 0x34};
  const Case cases[] = {
      {"first command carries 1", 0, 0x02, 1, 4, 2, two, CommandReport(0x02, 1, 1, 4, 2, {0x12, 0x34})},
      {"wraps after 255", 255, 0x03, 0, 0, 1, two, CommandReport(0x03, 0, 0, 0, 1, {0x12})},
      {"value 300 low byte first", 7, 0x09, 0, 300, 0, nullptr, CommandReport(0x09, 8, 0, 300, 0)},
      {"zero-byte payload", 0, 0x81, 0, 0, 3, nullptr, CommandReport(0x81, 1, 0, 0, 3)},
      {"32-byte payload fills the report", 0, 0x70, 2, 0, 32, full.data(), fullReport},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wire.clear();
    link.ResetCommandSequence(c.sequenceBefore);
    EXPECT_EQ(link.SendDeviceCommand(c.command, c.subKind, c.value, c.length, c.payload), 1);
    ASSERT_EQ(SetReports().size(), 1u);
    EXPECT_EQ(SetReports()[0], c.expected);
  }
}

TEST_F(TransportTest, PayloadOverThirtyTwoBytesDoesNothingAtAll) {
  const std::array<std::uint8_t, 33> payload{};
  EXPECT_EQ(link.SendDeviceCommand(0x70, 1, 0, payload.size(), payload.data()), 0);
  EXPECT_TRUE(wire.empty());
  EXPECT_EQ(clock.Now(), Millis{0});
  EXPECT_EQ(link.CommandSequenceNow(), 0);
}

TEST_F(TransportTest, PacesCommandsAndPollsForAnswers) {
  struct Case {
    const char* name;
    int silentReads;
    std::vector<std::pair<WireEvent, int>> expected;  // event, virtual ms
    int result;
    int endsAt;
  };
  const Case cases[] = {
      {"answered at once", 0, {{WireEvent::kSet, 30}, {WireEvent::kGet, 160}}, 1, 160},
      {"answered on the second try",
       1,
       {{WireEvent::kSet, 30}, {WireEvent::kGet, 160}, {WireEvent::kSet, 270}, {WireEvent::kGet, 400}},
       1,
       400},
      {"never answered: five tries",
       5,
       {{WireEvent::kSet, 30},
        {WireEvent::kGet, 160},
        {WireEvent::kSet, 270},
        {WireEvent::kGet, 400},
        {WireEvent::kSet, 510},
        {WireEvent::kGet, 640},
        {WireEvent::kSet, 750},
        {WireEvent::kGet, 880},
        {WireEvent::kSet, 990},
        {WireEvent::kGet, 1120}},
       0,
       1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wire.clear();
    mouse.SilenceNextReads(c.silentReads);
    const Millis start = clock.Now();
    FeatureReport reply{};
    EXPECT_EQ(link.ReadCommand(0x03, 0, 0, 1, reply), c.result);
    std::vector<std::pair<WireEvent, int>> seen;
    for (const WireExchange& e : wire) seen.emplace_back(e.event, static_cast<int>((e.time - start).count()));
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ((clock.Now() - start).count(), c.endsAt);
  }

  wire.clear();
  const Millis start = clock.Now();
  Stage(ReqReportRate);
  EXPECT_EQ(ExecuteWriteRequest(link), 1);
  ASSERT_EQ(wire.size(), 1u);
  EXPECT_EQ((wire[0].time - start).count(), 30);
  EXPECT_EQ((clock.Now() - start).count(), 80);
}

// Real time on a fine scale in which every sleep wakes 300 us after its deadline, as a loaded
// machine wakes a thread; each deadline asked for is kept.
class LateWakingClock final : public Clock {
 public:
  Millis Now() const override { return std::chrono::duration_cast<Millis>(now); }
  FineTime FineNow() const override { return now; }
  void SleepFor(Millis duration) override { SleepUntil(now + duration); }
  void SleepUntil(FineTime deadline) override {
    deadlines.push_back(std::chrono::duration_cast<std::chrono::microseconds>(deadline).count());
    now = std::max(now, deadline) + kLate;
  }
  static constexpr std::chrono::microseconds kLate{300};
  FineTime now{};
  std::vector<long> deadlines;  // in microseconds
};

TEST(LinkPacing, PausesBackToBackRunOnFromTheLastDeadlineButNeverAcrossAReport) {
  SimMouse mouse{""};
  SimHidBackend hid;
  LateWakingClock clock;
  DeviceLink link{hid, nullptr, clock};
  const std::string path = hid.AddMouse(mouse, 0x1209, 0x0001, "Sim Mouse");
  link.UseRecordHandles(hid.Open(path, HidOpenMode::kRead), hid.Open(path, HidOpenMode::kWrite));

  // Two writes back to back: the pause before the second command runs on from the deadline of
  // the pause after the first report, so the reports are 80 ms apart, not 80.3.
  link.SendDeviceCommand(0x01, 0, 0, 0, nullptr);
  link.SendDeviceCommand(0x01, 0, 0, 0, nullptr);
  EXPECT_EQ(clock.deadlines, (std::vector<long>{30'000, 80'300, 110'300, 160'600}));

  // After idle time the pause starts from now; a read's reply poll starts after the exchange.
  clock.deadlines.clear();
  clock.now += Millis{5};
  FeatureReport reply{};
  link.ReadCommand(0x03, 0, 0, 1, reply);
  EXPECT_EQ(clock.deadlines, (std::vector<long>{195'900, 246'200, 326'200}));
}

TEST_F(TransportTest, ClosedDeviceRefusesEverything) {
  link.DeviceOpenFlag = 0;
  Stage(ReqReportRate);
  Put(0, {4});
  EXPECT_EQ(ExecuteWriteRequest(link), 0);
  EXPECT_EQ(clock.Now(), Millis{30});  // the wait before the command still runs

  Stage(ReqDpiTable);
  Put(0, {0x55});
  const Millis start = clock.Now();
  EXPECT_EQ(ExecuteReadRequest(link), 0);
  EXPECT_EQ((clock.Now() - start).count(), 5 * (30 + 80 + 80));
  EXPECT_EQ(link.CommandSequenceNow(), 6);  // every try used a sequence number
  EXPECT_EQ(link.DeviceRequest.Data[0], 0x55);
  EXPECT_TRUE(wire.empty());
  EXPECT_EQ(mouse.State().reportRate, 0);
}

TEST_F(TransportTest, StatusReadOnBluetoothOnlySendsItsText) {
  link.BleLinkActive = 1;
  Stage(ReqLink);
  EXPECT_EQ(ExecuteReadRequest(link), 1);
  std::string expected = "06 00 00 81 01 00 00 00 03 ";
  for (int i = 0; i < 32; ++i) expected += "00 ";
  ASSERT_EQ(simBle.SentReports().size(), 1u);
  EXPECT_EQ(simBle.SentReports()[0], expected);
  EXPECT_EQ(expected.size(), 123u);
  EXPECT_TRUE(Events(WireEvent::kSet).empty());
  EXPECT_TRUE(Events(WireEvent::kGet).empty());
  EXPECT_EQ(clock.Now(), Millis{160});
  EXPECT_EQ(link.DeviceRequest.Read32(0), 0u);  // the answer comes later, as an event
}

TEST_F(TransportTest, ReadsWithoutBluetoothBranchPollHidWhileTheCommandGoesAsText) {
  SimMouseState state = mouse.State();
  state.reportRate = 8;
  mouse.SetState(state);
  // The text does not reach the simulated mouse, so the answer is that of a HID read made first.
  FeatureReport reply{};
  ASSERT_EQ(link.ReadCommand(0x03, 0, 0, 1, reply), 1);
  wire.clear();

  link.BleLinkActive = 1;
  Stage(ReqReportRate);
  EXPECT_EQ(ExecuteReadRequest(link), 1);
  EXPECT_EQ(link.DeviceRequest.Data[0], 8);
  ASSERT_EQ(Events(WireEvent::kBle).size(), 1u);
  EXPECT_EQ(Events(WireEvent::kBle)[0].text.substr(0, 27), "06 00 00 83 02 00 00 00 01 ");
  EXPECT_EQ(Events(WireEvent::kGet).size(), 1u);
  EXPECT_TRUE(Events(WireEvent::kSet).empty());
}

// A Bluetooth library that answers every call with a fixed result, or fails the call.
class FixedResultLibrary final : public IBleLink {
 public:
  explicit FixedResultLibrary(std::optional<std::int16_t> result) : result_(result) {}
  bool Present() const override { return true; }
  std::optional<std::int16_t> Connect(const std::string&, BleEventSink*, std::uint32_t) override {
    return result_;
  }
  std::optional<std::int16_t> Disconnect() override { return result_; }
  std::optional<std::int16_t> SendReport(const std::string&) override { return result_; }

 private:
  std::optional<std::int16_t> result_;
};

// Lists the simulated mouse but cannot open it, as when the node's permissions keep us out.
class NoAccessBackend final : public HidBackend {
 public:
  explicit NoAccessBackend(HidBackend& inner) : inner_(inner) {}
  std::vector<HidInterfaceInfo> Enumerate() override { return inner_.Enumerate(); }
  HidHandle Open(const std::string&, HidOpenMode) override { return FailHid("permission denied"); }
  void Close(HidHandle) override {}
  int SetFeatureReport(HidHandle, const std::uint8_t*, std::size_t) override { return -1; }
  int GetFeatureReport(HidHandle, std::uint8_t*, std::size_t) override { return -1; }
  int ReadInputReport(HidHandle, std::uint8_t*, std::size_t, std::stop_token) override { return -1; }
  std::string LastError() const override { return LastHidError(); }
  HidErrorCause LastErrorCause() const override { return LastHidErrorCause(); }

 private:
  HidBackend& inner_;
};

TEST_F(TransportTest, FailedExchangesSayTheirCause) {
  struct Case {
    const char* name;
    std::function<int()> exchange;
    std::string said;
  };
  NoAccessBackend noAccess(simHid);
  DeviceLink refused(noAccess, nullptr, clock);
  const Case cases[] = {
      {"a set the mouse did not take",
       [this] {
         mouse.FailNextSets(1);
         Stage(ReqReportRate);
         return ExecuteWriteRequest(link);
       },
       "report 6 not set: the mouse did not take the report\n"},
      {"a get that failed",
       [this] {
         mouse.FailNextGets(1);
         Stage(ReqDpiTable);
         return ExecuteReadRequest(link);
       },
       "report 6 not got: get feature report failed\n"},
      {"a device that cannot be opened", [&] { return refused.OpenHidDevice(0x0001, 0x1209, ""); },
       "cannot open sim/hidraw0: permission denied\n"},
      {"a report the Bluetooth library refused",
       [this] {
         FixedResultLibrary refusing(-2);
         DeviceLink bleLink(hid, &refusing, clock);
         bleLink.BleLinkActive = 1;
         return bleLink.SendDeviceCommand(0x03, 0, 0, 1, nullptr) > 0 ? 1 : 0;
       },
       "report 6 not sent: the Bluetooth library gave -2\n"},
      {"a set after the device was closed",
       [this] {
         link.CloseHidDevice();
         return link.SendDeviceCommand(0x03, 0, 0, 1, nullptr);
       },
       "report 6 not set: no such handle\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    const int result = c.exchange();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(result, 0);
  }
}

TEST_F(TransportTest, BluetoothWritesGiveTheLibraryResult) {
  struct Case {
    const char* name;
    std::optional<std::int16_t> libraryResult;
    int result;
  };
  const Case cases[] = {
      {"done", 1, 1},
      {"a negative short result keeps its sign", -2, -2},
      {"the call itself failed", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedResultLibrary library(c.libraryResult);
    DeviceLink bleLink(hid, &library, clock);
    bleLink.BleLinkActive = 1;
    bleLink.DeviceRequest.Kind = ReqReportRate;
    EXPECT_EQ(ExecuteWriteRequest(bleLink), c.result);
    bleLink.DeviceRequest.Kind = ReqBleDisconnect;
    EXPECT_EQ(ExecuteWriteRequest(bleLink), c.result);
  }
}

TEST_F(TransportTest, WithoutBluetoothLibraryWritesFailAfterTheirWaits) {
  AbsentBleLink absent;
  for (IBleLink* library : {static_cast<IBleLink*>(nullptr), static_cast<IBleLink*>(&absent)}) {
    DeviceLink bare(hid, library, clock);
    bare.BleLinkActive = 1;
    bare.DeviceRequest.Kind = ReqReportRate;
    const Millis start = clock.Now();
    EXPECT_EQ(ExecuteWriteRequest(bare), 0);
    EXPECT_EQ((clock.Now() - start).count(), 80);
    bare.DeviceRequest.Kind = ReqBleDisconnect;
    EXPECT_EQ(ExecuteWriteRequest(bare), 0);
  }
  EXPECT_TRUE(wire.empty());
}

}  // namespace
}  // namespace mousecfg
