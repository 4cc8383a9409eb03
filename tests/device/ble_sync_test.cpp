// A full synchronisation of the current profile over the Bluetooth link, with the simulated
// library as the simulated mouse's peer: the stamps the mouse answers decide, the whole profile
// is written, and a new stamp follows only when every report reached the mouse.
#include <algorithm>

#include "device/ble_fixture.h"

namespace mousecfg {
namespace {

constexpr std::array<std::uint16_t, kStampCount> kMouseStamps = {0x9999, 0x9998, 0x9997, 0};

struct SyncCase {
  const char* name;
  int refusedSet;  // which set the mouse refuses (0 the first), or -1
  bool newStamp;
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class BleSync : public BleTest, public testing::WithParamInterface<SyncCase> {
 protected:
  std::uint16_t MouseStamp(int profile) const {
    const SimMouseState state = mouse.State();
    return static_cast<std::uint16_t>(state.profileStamps[2 * profile] * 256 +
                                      state.profileStamps[2 * profile + 1]);
  }
  int Sent(std::pair<int, int> command) const {
    const auto list = BleCommandList();
    return static_cast<int>(std::count(list.begin(), list.end(), command));
  }
};

TEST_P(BleSync, WritesTheWholeProfileWhenTheMousesStampDiffers) {
  SetDeviceStamps(kMouseStamps);
  SetDeviceProfile(1);
  macros.store.Groups().push_back({"G", u"g", {{"M", u"m", KeyPressMacro({0x05}), 0, {}}}});
  KeyEntry& entry = Record().keyMaps[0][KeyButtonName(2)];
  entry.functionCode = 120;
  entry.grpGuid = "G";
  entry.macGuid = "M";
  const std::uint16_t oldStamp = Record().profileStamps[0];
  if (GetParam().refusedSet >= 0) mouse.FailNextSets(1, GetParam().refusedSet);

  RunWorker(ApplyScope::kFullProfile);

  EXPECT_EQ(page.deviceStamps[1], kMouseStamps[1]) << "the stamps came as the mouse's answer";
  EXPECT_EQ(mouse.State().currentProfile, Record().curporfile);
  EXPECT_EQ(Sent({0x03, 0}), 0) << "no report rate over Bluetooth";
  EXPECT_EQ(Sent({0x08, 2}) + Sent({0x08, 0}), 0) << "no macro over Bluetooth";
  EXPECT_EQ(mouse.State().profiles[0].keyActions[2], (SimKeyAction{0x01, 0x04, 0, 0}))
      << "the macro key gets its default function, the right button";
  EXPECT_EQ(entry.functionCode, 120) << "the record keeps the binding";
  EXPECT_EQ(MouseStamp(1), kMouseStamps[1]);
  EXPECT_EQ(MouseStamp(2), kMouseStamps[2]);
  if (GetParam().newStamp) {
    EXPECT_NE(Record().profileStamps[0], oldStamp);
    EXPECT_EQ(MouseStamp(0), Record().profileStamps[0]);
    EXPECT_EQ(Sent({0x02, 1}), 2) << "the profile's stamp, then the new one";
    EXPECT_FALSE(page.stampsRenewed);
  } else {
    EXPECT_EQ(Record().profileStamps[0], oldStamp);
    EXPECT_EQ(Sent({0x02, 1}), 1) << "only the profile's own stamp";
    EXPECT_TRUE(page.stampsRenewed) << "the next synchronisation writes the whole profile again";
  }
}

// Sets 0 and 1 are the reads of the profile and the stamps, 2 and 3 the profile's selection and
// stamp; 4 is the first key.
INSTANTIATE_TEST_SUITE_P(Runs, BleSync,
                         testing::Values(SyncCase{"every_report_taken", -1, true},
                                         SyncCase{"a_key_refused", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mousecfg
