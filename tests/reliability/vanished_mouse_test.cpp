// A full write whose mouse vanishes halfway stops at the first setting that finds it gone: no
// more sets, repeats or pauses, and the run ends as a failed one (no new stamp, the user's values
// saved, the indicator off, the device free), so that the next plug-in writes the whole profile.
// A mouse that is there but refuses a set keeps the repeats and pacing of every write.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "reliability/fault_bench.h"

namespace mousecfg {
namespace {

constexpr int kSetsBeforeFault = 10;

enum class Fault {
  kUnpluggedUnnoticed,  // the mouse stops answering as a removed node does, before any notice
  kRemoved,             // its node is removed (the removal notice's doing)
  kRemovedAndLetGo,     // ... and the main window, told of it, lets its handles go
  kRefusedOnce,         // the mouse is there and refuses one set
  kBluetoothDown,       // the Bluetooth link goes down (event code 2)
};

struct VanishCase {
  const char* name;
  int connection;
  Fault fault;
};

void PrintTo(const VanishCase& c, std::ostream* out) { *out << c.name; }

class VanishedMouseTest : public FaultBench, public testing::WithParamInterface<VanishCase> {
 protected:
  // Arms the case's fault to strike after kSetsBeforeFault sets (or Bluetooth reports).
  void Arm(Fault fault) {
    switch (fault) {
      case Fault::kUnpluggedUnnoticed:
        mouse.UnplugAfterSets(kSetsBeforeFault);
        break;
      case Fault::kRefusedOnce:
        mouse.FailNextSets(1, kSetsBeforeFault);
        break;
      case Fault::kRemoved:
      case Fault::kRemovedAndLetGo:
        onExchange = [this, fault](const WireExchange& e) {
          if (e.event != WireEvent::kSet || ++sets_ != kSetsBeforeFault) return;
          simHid.RemovePath(MousePath());
          if (fault == Fault::kRemovedAndLetGo) link.UseRecordHandles(kNoHidHandle, kNoHidHandle);
        };
        break;
      case Fault::kBluetoothDown:
        ConnectBluetooth();
        onExchange = [this](const WireExchange& e) {
          if (e.event != WireEvent::kBle || ++sets_ != kSetsBeforeFault + 1) return;
          simBle.DropLink();
          HandleEvents();  // as the main window handles the event, while the write goes on
          dropTime_ = clock.FineNow();
        };
        break;
    }
  }
  // The same mouse back: plugged in again, its node back, or its link up again.
  void PlugInAgain(Fault fault) {
    onExchange = nullptr;
    if (fault == Fault::kUnpluggedUnnoticed) mouse.PlugIn();
    if (fault == Fault::kBluetoothDown) ConnectBluetooth();
    if (fault == Fault::kRemoved || fault == Fault::kRemovedAndLetGo) {
      const std::string path = simHid.AddMouse(mouse, 0x1209, 0x0001, "Sim Mouse");
      link.UseRecordHandles(simHid.Open(path, HidOpenMode::kRead), simHid.Open(path, HidOpenMode::kWrite));
    }
  }
  std::string MousePath() { return simHid.Enumerate().front().path; }

  int Count(WireEvent event) const {
    return static_cast<int>(
        std::count_if(wire.begin(), wire.end(), [&](const WireExchange& e) { return e.event == event; }));
  }
  std::optional<int> LastProgress() const {
    std::optional<int> last;
    for (const std::string& call : page.calls)
      if (call.starts_with("ShowApplyProgress ")) last = std::stoi(call.substr(18));
    return last;
  }

  int sets_ = 0;
  FineTime dropTime_{};
};

TEST_P(VanishedMouseTest, AWriteStopsAtAVanishedMouseAndGoesOnPastARefusedSet) {
  const VanishCase& c = GetParam();
  page.connectionMode = c.connection;
  const std::uint16_t before = Record().profileStamps[0];
  SetDeviceStamps({kOtherDeviceStamp, 0, 0, 0});
  Arm(c.fault);
  RunWorker(ApplyScope::kFullProfile);
  ExpectUsersValuesSaved();
  EXPECT_FALSE(page.deviceBusy);
  EXPECT_EQ(LastProgress(), static_cast<int>(ApplyProgress::kOff));

  if (c.fault == Fault::kRefusedOnce) {
    // The refused set is written again after the usual pauses, and the run ends well.
    const auto failed = std::find_if(wire.begin(), wire.end(),
                                     [](const WireExchange& e) { return e.event == WireEvent::kSetFail; });
    ASSERT_NE(failed, wire.end());
    ASSERT_NE(failed + 1, wire.end());
    EXPECT_EQ(failed[1].event, WireEvent::kSet);
    EXPECT_GE(failed[1].time - failed->time, kDelayAfterReport + kDelayBeforeCommand);
    EXPECT_EQ(Count(WireEvent::kSetFail), 1);
    ExpectProfileWrittenWithNewStamp(before);
    return;
  }

  if (c.fault == Fault::kBluetoothDown) {
    // Only the report under way when the link went down had its pause; nothing went anywhere after.
    EXPECT_EQ(Count(WireEvent::kBle), kSetsBeforeFault + 1);
    EXPECT_EQ(Count(WireEvent::kSet) + Count(WireEvent::kSetFail), 0)
        << "nothing may go to the cable instead";
    EXPECT_LE(clock.FineNow() - dropTime_, FineTime{kDelayAfterReport});
  } else if (c.fault == Fault::kRemovedAndLetGo) {
    // Set 10 kept its pause; nothing was tried on the handle let go.
    EXPECT_EQ(Count(WireEvent::kSet), kSetsBeforeFault);
    EXPECT_EQ(Count(WireEvent::kSetFail), 0);
    EXPECT_EQ(clock.Now(), wire.back().time + kDelayAfterReport);
  } else {
    // Set 11 failed once; nothing reached the mouse after it, and no pause followed it.
    EXPECT_EQ(Count(WireEvent::kSet), kSetsBeforeFault);
    EXPECT_EQ(Count(WireEvent::kSetFail), 1) << "set 11 is not repeated";
    ASSERT_FALSE(wire.empty());
    EXPECT_EQ(wire.back().event, WireEvent::kSetFail);
    EXPECT_EQ(clock.Now(), wire.back().time);
  }
  ExpectNoNewStamp(before, kOtherDeviceStamp);

  // The same mouse plugged in again: its synchronisation writes the whole profile, then a stamp.
  PlugInAgain(c.fault);
  RunWorker(ApplyScope::kFullProfile);
  if (c.fault == Fault::kBluetoothDown) {
    EXPECT_NE(Record().profileStamps[0], before);
    EXPECT_EQ(DeviceStamp(0), Record().profileStamps[0]);
    EXPECT_FALSE(page.stampsRenewed);
  } else {
    ExpectProfileWrittenWithNewStamp(before);
  }
  ExpectUsersValuesSaved();
}

INSTANTIATE_TEST_SUITE_P(
    Vanish, VanishedMouseTest,
    testing::Values(
        VanishCase{"cable unplugged after 10 sets", kCableConnection, Fault::kUnpluggedUnnoticed},
        VanishCase{"cable removed after 10 sets", kCableConnection, Fault::kRemoved},
        VanishCase{"receiver unplugged after 10 sets", kDongleConnection, Fault::kUnpluggedUnnoticed},
        VanishCase{"a set refused once by a present mouse", kDongleConnection, Fault::kRefusedOnce},
        VanishCase{"Bluetooth link down during a full write", kCableConnection, Fault::kBluetoothDown}),
    [](const testing::TestParamInfo<VanishCase>& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace mousecfg
