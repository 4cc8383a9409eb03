#pragma once
// The apply worker on the simulated mouse with values of the user's not yet on the mouse, and the
// checks of what a run left behind: the user's values saved, the mouse's state beside that of a
// clean write, the stamps. The simulated Bluetooth library is the mouse's peer, its link down
// unless a test brings it up (ConnectBluetooth).
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "device/ble_fixture.h"

namespace mousecfg {

// A stamp no write of this program gives: one another program left on the mouse.
inline constexpr std::uint16_t kOtherDeviceStamp = 0x0BAD;

class FaultBench : public BleTest {
 public:
  SimMouse& Mouse() { return mouse; }

  // How many sets a full write of the current record makes.
  int FullWriteSetCount() {
    int sets = 0;
    CleanWrite([&](const WireExchange& e) { sets += e.event == WireEvent::kSet; });
    return sets;
  }

 protected:
  FaultBench() {
    simBle.Disconnect();
    link.BleLinkActive = 0;
    // The user's values, not yet on the mouse.
    Record().dpiProfiles[0].cruseldpi = 2;
    Record().dpiProfiles[0].rateusbvalue = 2;
    Record().SleepTime = 7;
    Record().MoveWakeEn = 1;
    Record().WriteTimes = 4;
  }

  void ConnectBluetooth() {
    simBle.Connect("MouseA", &events, kBleEventMessage);
    HandleEvents();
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
  // A failed run: no stamp newer than `before` in the record, the description or on the mouse,
  // and the next synchronisation owes the whole profile.
  void ExpectNoNewStamp(std::uint16_t before, std::uint16_t otherDeviceStamp) {
    EXPECT_EQ(Record().profileStamps[0], before);
    EXPECT_EQ(DescriptionStamp(0), "<missing>");
    EXPECT_TRUE(DeviceStamp(0) == before || DeviceStamp(0) == otherDeviceStamp) << DeviceStamp(0);
    EXPECT_TRUE(page.stampsRenewed);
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

// A case's text as a test name.
inline std::string CaseName(const char* text) {
  std::string name;
  for (const char* c = text; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

}  // namespace mousecfg
