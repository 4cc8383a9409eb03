// The mouse's buttons over the Bluetooth link: the key report events of the simulated peer turned
// into device events.
#include "device/ble/ble_key_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "key_report_fixture.h"
#include "sim/sim_ble_library.h"
#include "sim/sim_mouse_buttons.h"

namespace mousecfg {
namespace {

// Collects the texts of key report events.
class KeyReportTexts final : public BleEventSink {
 public:
  void OnBleEvent(std::uint32_t, int eventCode, std::string payload) override {
    std::lock_guard lock(mutex_);
    if (eventCode == kBleKeyReport) texts_.push_back(std::move(payload));
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(texts_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> texts_;
};

// Device keys 0, 1 and 2 are page keys 2, 0 and 1.
class BleKeyReportTest : public testing::Test, protected KeyReportFixture {
 protected:
  BleKeyReportTest() : KeyReportFixture("[KEYMAP]\nK1_MAP=2\nK2_MAP=3\nK3_MAP=1\n") {
    record_.keyMaps[0][KeyButtonName(0)].functionCode = kDpiFunction;
    record_.keyMaps[0][KeyButtonName(1)].functionCode = kRateFunction;
    record_.keyMaps[0][KeyButtonName(2)].functionCode = kProfileFunction;
    for (DpiLevel& level : record_.dpiProfiles[0].levels) level.enabled = 1;
    catalogue_.resize(2);
    catalogue_[0].DevFolder = "MouseA";
    catalogue_[1].DevFolder = "Elsewhere";
    ble_.Connect("MouseA", &texts_, 1);
  }

  std::vector<DeviceRecord> catalogue_;
  SimMouse mouse_{""};
  SimBleLibrary ble_{mouse_};
  KeyReportTexts texts_;
  SimMouseButtons buttons_{mouse_};
};

TEST_F(BleKeyReportTest, ReleasedKeysGiveTheEventsOfTheirFunctionsFromDeviceZero) {
  SimKeyReportState state;
  state.link = 0;  // not looked at over Bluetooth
  state.dpiLevel = 3;
  state.profile = 2;
  state.rate = 4;
  buttons_.Change(state);
  for (int key : {2, 1, 0}) buttons_.Click(key);
  state.dpi = 1600;
  buttons_.Change(state);

  std::vector<std::string> texts = texts_.Take();
  ASSERT_EQ(texts.size(), 8u);
  // Letter case does not matter.
  std::transform(texts[7].begin(), texts[7].end(), texts[7].begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const std::string& text : texts) EXPECT_TRUE(HandleBleKeyReport(processor_, catalogue_, text));
  EXPECT_EQ(Drain(),
            (std::vector<DeviceEvent>{
                {0, kDpiKeyEvent, 1, 3},      // device key 1: page key 0
                {0, kProfileKeyEvent, 0, 2},  // device key 0: page key 2 (key 2's rate function: none)
                {0, kDpiChangedEvent, 0, 0},
            }));
  EXPECT_EQ(processor_.ReportedDpi, 1600);
  EXPECT_EQ(bleLinkActive_, 1);
}

TEST_F(BleKeyReportTest, IsIgnoredWithAnEmptyCatalogue) {
  buttons_.Click(2);
  for (const std::string& text : texts_.Take()) EXPECT_FALSE(HandleBleKeyReport(processor_, {}, text));
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(processor_.PreviousReportedDpi, -1);
}

}  // namespace
}  // namespace mousecfg
