// The apply worker on the simulated mouse when the mouse fails it: sets it does not take, answers
// that cannot be got or never come, a mouse pulled out halfway. Whatever happens, the user's values
// stay saved, and no stamp tells the program that the mouse holds a profile it did not get.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>

#include "device/apply_fixture.h"

namespace mousecfg {
namespace {

constexpr std::uint16_t kOtherDeviceStamp = 0x0BAD;

enum class During {
  kFullWrite,   // a full synchronisation that finds another stamp on the mouse
  kFullSync,    // a full synchronisation whose stamps match
  kOnePartDpi,  // a one-part write of the DPI table
};

class DeviceFaultsTest;

struct FaultCase {
  const char* fault;
  During during;
  int connection;
  std::function<void(DeviceFaultsTest&)> arm;
  bool everySetDone;  // the run itself ends with a new stamp
  std::function<void(DeviceFaultsTest&)> recover = [](DeviceFaultsTest&) {};
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.fault; }

class DeviceFaultsTest : public ApplyTest, public testing::WithParamInterface<FaultCase> {
 public:
  SimMouse& Mouse() { return mouse; }

  // How many sets a full write of the current record makes.
  int FullWriteSetCount() {
    int sets = 0;
    CleanWrite([&](const WireExchange& e) { sets += e.event == WireEvent::kSet; });
    return sets;
  }

 protected:
  DeviceFaultsTest() {
    // The user's values, not yet on the mouse.
    Record().dpiProfiles[0].cruseldpi = 2;
    Record().dpiProfiles[0].rateusbvalue = 2;
    Record().SleepTime = 7;
    Record().MoveWakeEn = 1;
    Record().WriteTimes = 4;
  }

  static SimMouseState WithoutStamps(SimMouseState state) {
    state.profileStamps = {};
    return state;
  }
  // The mouse as a full write of the record without faults leaves a fresh one, stamps aside.
  SimMouseState CleanWrite(WireObserver observe = [](const WireExchange&) {}) {
    ManualClock clean;
    clean.SetAutoAdvance(true);
    SimMouse cleanMouse("");
    SimHidBackend cleanHid;
    TracingHidBackend traced(cleanHid, clean, observe);
    const std::string path = cleanHid.AddMouse(cleanMouse, 0x1209, 0x0001, "Sim Mouse");
    DeviceLink cleanLink(traced, nullptr, clean);
    cleanLink.UseRecordHandles(cleanHid.Open(path, HidOpenMode::kRead),
                               cleanHid.Open(path, HidOpenMode::kWrite));
    DeviceImage image(cleanLink);
    image.ShortCutMac = page.deviceImage.ShortCutMac;
    image.OtherKeyMac = page.deviceImage.OtherKeyMac;
    image.RepeatCount = 1;
    image.CollectFromConfig(Record(), macros.store);
    EXPECT_TRUE(image.InitApply());
    return WithoutStamps(cleanMouse.State());
  }
  std::uint16_t DeviceStamp(int profile) const {
    const SimMouseState state = mouse.State();
    return static_cast<std::uint16_t>(state.profileStamps[2 * profile] * 256 +
                                      state.profileStamps[2 * profile + 1]);
  }
  void ExpectUsersValuesSaved() {
    MouseConfigRecord saved;
    saved.chipIndex = 4;
    saved.Load(folder.Path());
    EXPECT_EQ(saved.dpiProfiles[0].cruseldpi, 2);
    EXPECT_EQ(saved.dpiProfiles[0].rateusbvalue, 2);
  }
  // The mouse holds the record and a stamp newer than `before`, which the description keeps too.
  void ExpectProfileWrittenWithNewStamp(std::uint16_t before) {
    EXPECT_EQ(WithoutStamps(mouse.State()), CleanWrite());
    const std::uint16_t stamp = Record().profileStamps[0];
    EXPECT_NE(stamp, before);
    EXPECT_EQ(DescriptionStamp(0), std::to_string(stamp));
    EXPECT_EQ(DeviceStamp(0), stamp);
    EXPECT_FALSE(page.stampsRenewed);
  }
};

TEST_P(DeviceFaultsTest, NoStampClaimsAProfileTheMouseDidNotGet) {
  const FaultCase& c = GetParam();
  page.connectionMode = c.connection;
  const std::uint16_t before = Record().profileStamps[0];
  if (c.during == During::kFullWrite) SetDeviceStamps({kOtherDeviceStamp, 0, 0, 0});
  if (c.during == During::kOnePartDpi) page.pendingKind = ReqDpiTable;
  c.arm(*this);
  RunWorker(c.during == During::kOnePartDpi ? ApplyScope::kOnePart : ApplyScope::kFullProfile);
  ExpectUsersValuesSaved();
  if (c.everySetDone) {
    ExpectProfileWrittenWithNewStamp(before);
    return;
  }

  EXPECT_EQ(Record().profileStamps[0], before);
  EXPECT_EQ(DescriptionStamp(0), "<missing>");
  EXPECT_TRUE(DeviceStamp(0) == before || DeviceStamp(0) == kOtherDeviceStamp) << DeviceStamp(0);
  EXPECT_TRUE(page.stampsRenewed);

  c.recover(*this);
  RunWorker(ApplyScope::kFullProfile);  // the next full synchronisation
  ExpectProfileWrittenWithNewStamp(before);
  ExpectUsersValuesSaved();
}

// Each full synchronisation first reads the profile and the stamps: two sets, two gets.
constexpr int kReadSets = 2;

INSTANTIATE_TEST_SUITE_P(
    Faults, DeviceFaultsTest,
    testing::Values(FaultCase{"first 9 sets fail", During::kFullWrite, kCableConnection,
                              [](DeviceFaultsTest& t) { t.Mouse().FailNextSets(9, kReadSets); }, false},
                    FaultCase{"last set fails", During::kFullWrite, kCableConnection,
                              [](DeviceFaultsTest& t) {
                                t.Mouse().FailNextSets(1, kReadSets + t.FullWriteSetCount() - 1);
                              },
                              false},
                    FaultCase{"one set fails", During::kOnePartDpi, kCableConnection,
                              [](DeviceFaultsTest& t) { t.Mouse().FailNextSets(1); }, false},
                    FaultCase{"1 of 4 repeats fails on the receiver", During::kFullWrite, kDongleConnection,
                              [](DeviceFaultsTest& t) { t.Mouse().FailNextSets(1, kReadSets); }, true},
                    FaultCase{"the stamps read's get fails", During::kFullSync, kCableConnection,
                              [](DeviceFaultsTest& t) { t.Mouse().FailNextGets(1, 1); }, true},
                    FaultCase{"the stamps read goes unanswered", During::kFullSync, kCableConnection,
                              [](DeviceFaultsTest& t) { t.Mouse().SilenceNextReads(5, 1); }, true},
                    FaultCase{"unplugged after 10 sets", During::kFullWrite, kCableConnection,
                              [](DeviceFaultsTest& t) { t.Mouse().UnplugAfterSets(10); }, false,
                              [](DeviceFaultsTest& t) { t.Mouse().PlugIn(); }}),
    [](const testing::TestParamInfo<FaultCase>& info) {
      std::string name;
      for (const char* c = info.param.fault; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
}  // namespace mousecfg
