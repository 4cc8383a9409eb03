// Loading the device page and switching profiles: the sensor chip the mouse reports and the
// description read for it, the DPI levels a device does not offer, new stamps for a description
// without any, the user's pick in the profile combo box and the page's own switches, which
// write nothing.
#include <gtest/gtest.h>

#include "config/description/device_features.h"
#include "config/dpi/dpi_gears.h"
#include "config/files/mouse_config_file.h"
#include "mouse_page/page_bench.h"

namespace mousecfg {
namespace {

constexpr const char* kProfileCombo = "btn_Mouse_SelProfile";

class ProfileTest : public PageTest {
 protected:
  ProfileTest() { Start(); }

  fs::path Description() const { return DeviceFeatureFile(DeviceFolder()); }
  void SetMouseChip(std::uint8_t chip) {
    SimMouseState state = mouse.State();
    state.status[2] = chip;
    mouse.SetState(state);
  }
  // The record as the configuration file holds it from now on.
  void SaveRecord() { Record().Save(DeviceFolder() / "Config" / kMouseConfigFileName); }
  // The commands set on the mouse since the wire was last cleared, by their command byte.
  std::vector<int> CommandsSet() {
    std::lock_guard lock(wireMutex);
    std::vector<int> commands;
    for (const WireExchange& e : wire)
      if (e.event == WireEvent::kSet) commands.push_back(e.report[3]);
    return commands;
  }
  void ClearWire() {
    std::lock_guard lock(wireMutex);
    wire.clear();
  }
  CComboUI& Combo() { return *ControlAs<CComboUI>(kProfileCombo); }
};

TEST_F(ProfileTest, AChipOtherThanTheLastOneBringsItsSavedDpiListsAndTheSameChipKeepsTheFile) {
  constexpr int kFileGear = 7;
  struct Step {
    std::uint8_t chip;
    bool listsApplied;
    int listGear;  // the gear of the first DPI of the chip's saved list of profile 0 (400)
    const char* firstGearText;
  };
  for (const Step& s : {Step{6, true, 2, "200"}, Step{6, false, 2, "200"}, Step{4, true, 4, "100"}}) {
    SCOPED_TRACE(static_cast<int>(s.chip));
    Record().dpiProfiles[0].levels[0].gear = kFileGear;
    SaveRecord();
    SetMouseChip(s.chip);
    page.LoadProfile(BusyHold::kClaim);
    EXPECT_EQ(Record().chipIndex, s.chip);
    EXPECT_EQ(page.config.lastChipIndex, s.chip);
    EXPECT_EQ(Record().gearTable.dpiText.at(1), s.firstGearText) << "the description of the chip";
    EXPECT_EQ(Record().dpiProfiles[0].levels[0].gear, s.listsApplied ? s.listGear : kFileGear);
    EXPECT_FALSE(page.deviceBusy);
  }
}

TEST_F(ProfileTest, AStatusReadWithoutAnswerLoadsTheDescriptionOfChipZero) {
  ASSERT_TRUE(IniWriteString(Description(), "Chip0", "DPI_GEAR_NUM", "2"));
  ASSERT_TRUE(IniWriteString(Description(), "Chip0", "1", "500,1"));
  ASSERT_TRUE(IniWriteString(Description(), "Chip0", "2", "1000,2"));
  mouse.SilenceNextReads(kReadTries);
  page.LoadProfile(BusyHold::kClaim);
  EXPECT_EQ(Record().chipIndex, 0);
  EXPECT_EQ(Record().DPI_GEAR_NUM, 2);
  EXPECT_EQ(Record().gearTable.dpiText.at(2), "1000");
  EXPECT_FALSE(page.deviceBusy);
}

TEST_F(ProfileTest, ALoadWhileARunHoldsTheDeviceReadsNothingFromItAndKeepsTheChip) {
  SetMouseChip(6);
  ClearWire();
  page.deviceBusy = true;  // as a status poll or a write holds it
  page.LoadProfile(BusyHold::kClaim);
  EXPECT_TRUE(CommandsSet().empty());
  EXPECT_EQ(Record().chipIndex, 4);
  EXPECT_EQ(Record().gearTable.dpiText.at(1), "100") << "the description of the chip known";
  EXPECT_TRUE(page.deviceBusy) << "the run's hold stays";
  page.deviceBusy = false;
}

TEST_F(ProfileTest, LevelsFromTheDevicesLevelCountAreOffAndTheCurrentLevelMovesToAnEnabledOne) {
  struct Case {
    const char* levelCount;  // [Config] "UI_DPI_GEAR_NUM"; null: the key is missing
    std::array<int, kDpiLevelCount> enabled;
    int current;
  };
  for (const Case& c : {Case{"5", {1, 1, 1, 1, 1, 0, 0, 0}, 0}, Case{nullptr, {0, 0, 0, 0, 0, 0, 0, 0}, 6},
                        Case{"8", {1, 1, 1, 1, 1, 1, 1, 1}, 6}}) {
    SCOPED_TRACE(c.levelCount ? c.levelCount : "missing");
    if (c.levelCount) {
      ASSERT_TRUE(IniWriteString(Description(), "Config", "UI_DPI_GEAR_NUM", c.levelCount));
    } else {
      ASSERT_TRUE(IniDeleteKey(Description(), "Config", "UI_DPI_GEAR_NUM"));
    }
    for (DpiLevel& level : Record().dpiProfiles[0].levels) level.enabled = 1;
    Record().dpiProfiles[0].cruseldpi = 6;
    SaveRecord();
    page.LoadProfile(BusyHold::kClaim);
    std::array<int, kDpiLevelCount> enabled{};
    for (int k = 0; k < kDpiLevelCount; ++k) enabled[k] = Record().dpiProfiles[0].levels[k].enabled;
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(Record().dpiProfiles[0].cruseldpi, c.current);
    for (int p : {1, 2}) {
      for (const DpiLevel& level : Record().dpiProfiles[p].levels)
        EXPECT_EQ(level.enabled, 1) << "profile " << p;
    }
  }
}

TEST_F(ProfileTest, ADescriptionWithoutStampsGetsFourNewOnesAndOneWithStampsKeepsThem) {
  struct Case {
    const char* name;
    std::array<int, kStampCount> stamps;
    bool renewed;
  };
  for (const Case& c : {Case{"all zero", {0, 0, 0, 0}, true}, Case{"one set", {0, 77, 0, 0}, false}}) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < kStampCount; ++n)
      ASSERT_TRUE(IniWriteInt(Description(), "RANDOM", "Profile" + std::to_string(n), c.stamps[n]));
    page.LoadProfile(BusyHold::kClaim);
    for (int n = 0; n < kStampCount; ++n) {
      const int inFile = IniReadInt(Description(), "RANDOM", "Profile" + std::to_string(n));
      EXPECT_EQ(Record().profileStamps[n], inFile);
      if (c.renewed)
        EXPECT_NE(inFile, 0) << n;
      else
        EXPECT_EQ(inFile, c.stamps[n]) << n;
    }
  }
}

TEST_F(ProfileTest, PickingAProfileWhileIdleSwitchesThePageAndAsksForAFullSynchronisation) {
  HoldProtocolWaits();
  ASSERT_TRUE(ui.ChooseComboItem(window, kProfileCombo, 2));
  EXPECT_EQ(MessagesOf(WM_DeviceWrite), (std::vector<BenchMessage>{{WM_DeviceWrite, 0x82, 2}}));
  EXPECT_TRUE(page.profileSwitchPending);
  EXPECT_EQ(Record().curporfile, 2);
  EXPECT_EQ(page.currentProfile, 2);
  EXPECT_EQ(Control(KeyButtonName(0))->GetText(), Record().keyMaps[2].at(KeyButtonName(0)).text);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(mouse.State().currentProfile, 2);
  EXPECT_FALSE(page.profileSwitchPending);
}

TEST_F(ProfileTest, APickWhileBusyOrOfAnItemThatIsNoProfileIsPutBack) {
  auto* fourth = new CListLabelElementUI;  // a skin that offers a fourth profile
  fourth->SetText("Profile 4");
  ASSERT_TRUE(Combo().Add(fourth));
  struct Case {
    const char* name;
    bool busy;
    int item;
  };
  for (const Case& c : {Case{"busy", true, 1}, Case{"item 3", false, 3}}) {
    SCOPED_TRACE(c.name);
    page.deviceBusy = c.busy;
    ASSERT_TRUE(ui.ChooseComboItem(window, kProfileCombo, c.item));
    EXPECT_EQ(Combo().GetCurSel(), 0);
    EXPECT_EQ(Record().curporfile, 0);
    EXPECT_FALSE(page.profileSwitchPending);
    EXPECT_TRUE(MessagesOf(WM_DeviceWrite).empty());
    page.deviceBusy = false;
  }
}

// A redraw takes the power and sensor options from res/Set.ini (removed here, so any file that is
// opened counts): nothing comes from the device, its description or its saved configuration.
TEST_F(ProfileTest, ThePagesOwnSwitchAndRedrawReadNothingAndWriteNothing) {
  ClearWire();
  fs::remove(page.setIniPath);
  const auto opened = ReadWholeFileOpenCount();
  page.SelectProfile(1);
  EXPECT_EQ(Record().curporfile, 1);
  EXPECT_EQ(page.currentProfile, 1);
  EXPECT_EQ(Combo().GetCurSel(), 1);
  EXPECT_EQ(Control(KeyButtonName(0))->GetText(), Record().keyMaps[1].at(KeyButtonName(0)).text);
  page.RefreshProfileView();
  loop.PumpPending();
  EXPECT_EQ(ReadWholeFileOpenCount(), opened);
  EXPECT_TRUE(CommandsSet().empty());
  EXPECT_TRUE(MessagesOf(WM_DeviceWrite).empty());
  EXPECT_FALSE(page.profileSwitchPending);
  EXPECT_FALSE(page.Busy());
}

}  // namespace
}  // namespace mousecfg
