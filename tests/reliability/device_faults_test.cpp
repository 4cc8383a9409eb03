// The apply worker on the simulated mouse when the mouse fails it: sets it does not take, answers
// that cannot be got or never come (a mouse pulled out halfway: vanished_mouse_test). Whatever happens, the
// user's values stay saved, and no stamp tells the program that the mouse holds a profile it did not get.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "reliability/fault_bench.h"

namespace mousecfg {
namespace {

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
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.fault; }

class DeviceFaultsTest : public FaultBench, public testing::WithParamInterface<FaultCase> {};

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

  ExpectNoNewStamp(before, kOtherDeviceStamp);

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
                              [](DeviceFaultsTest& t) { t.Mouse().SilenceNextReads(5, 1); }, true}),
    [](const testing::TestParamInfo<FaultCase>& info) { return CaseName(info.param.fault); });

}  // namespace
}  // namespace mousecfg
