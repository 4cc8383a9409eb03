// The device threads together: the dispatch thread delivering queued events in order, and an
// input thread following a simulated mouse from arrival to removal.
#include "device/input/device_hub.h"

#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "device/events/device_messages.h"
#include "fake_main_window.h"
#include "sim/sim_hotplug.h"
#include "sim/sim_mouse_buttons.h"

namespace mousecfg {
namespace {

using Msg = FakeMainWindow::Message;

class DeviceHubTest : public CatalogueFixture {
 protected:
  DeviceHubTest() {
    tmp_.Write("res/MouseVanta/MouseA/Config/DeviceFeature.ini", "[KEYMAP]\nK1_MAP=1\nK2_MAP=2\nK3_MAP=3\n");
    WriteCatalogue(R"({"DevType": 1, "Vid": "1209", "Pid": "1", "DevName": "Wired",
                       "DevFolder": "MouseA", "isUSB": 1})");
    record_.keyMaps.assign(kKeyMapCount, {});
    record_.keyMaps[0][KeyButtonName(0)].functionCode = 6;  // DPI
    record_.dpiProfiles[0].levels.assign(kDpiLevelCount, DpiLevel{1, 0, 0});
  }

  // Declared before the hub: they outlive its threads.
  ClockTicker ticker_{clock_};
  SimMouse mouse_{""};
  SimMouseButtons buttons_{mouse_};
  SimHotplugSource bus_{hid_};
  MouseConfigRecord record_;
  RecordKeyFunctions keys_{record_};
  FakeMainWindow window_;
  std::atomic<int> bleLinkActive_{0};
  DeviceHub hub_{tmp_.Folder(), kPassword, hid_, window_, keys_, clock_, bleLinkActive_};
};

TEST_F(DeviceHubTest, DispatchKeepsTheOrderOfPostedAndSentMessages) {
  hub_.Catalogue().LoadDeviceCatalog();
  hub_.Maps().LoadKeyAndLedMaps(tmp_ / "res/MouseVanta/MouseA");
  for (const DeviceEvent& event :
       {DeviceEvent{0, kDpiKeyEvent, 0, 2}, DeviceEvent{0, kLightingKeyEvent, 1, 0x41},
        DeviceEvent{0, kProfileKeyEvent, 2, 1}, DeviceEvent{0, kRateKeyEvent, 0, 3},
        DeviceEvent{0, kDpiChangedEvent, 0, 0}})
    ASSERT_TRUE(hub_.Queue().Push(event));
  hub_.StartDeviceEventDispatch();
  ASSERT_TRUE(window_.PumpUntil([&] { return window_.HandledCount() == 5; }));
  EXPECT_EQ(window_.Handled(), (std::vector<Msg>{{WM_DeviceDpiKey, 2, 0},
                                                 {WM_DeviceLedKey, 256 + 1, 0, true},
                                                 {WM_DeviceProfileKey, 2 * 256 + 1, 0},
                                                 {WM_DeviceRateKey, 3, 0, true},
                                                 {WM_DeviceDpiChanged, 0, 0}}));
  EXPECT_EQ(hub_.Queue().Size(), 0u);
}

TEST_F(DeviceHubTest, FullQueueDropsNewEventsAndKeepsDeliveringTheQueuedOnes) {
  hub_.Catalogue().LoadDeviceCatalog();
  hub_.Maps().LoadKeyAndLedMaps(tmp_ / "res/MouseVanta/MouseA");
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(hub_.Queue().Push({0, kProfileKeyEvent, 0, i}));
  EXPECT_FALSE(hub_.Queue().Push({0, kProfileKeyEvent, 0, 100}));
  EXPECT_EQ(hub_.Queue().Size(), 100u);
  hub_.StartDeviceEventDispatch();
  ASSERT_TRUE(window_.PumpUntil([&] { return window_.HandledCount() == 100; }));
  const auto messages = window_.Handled();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(messages[i].wParam, static_cast<uintptr_t>(i));
  EXPECT_TRUE(hub_.Queue().Push({0, kProfileKeyEvent, 0, 100}));
}

TEST_F(DeviceHubTest, InputThreadFollowsTheMouseFromArrivalToRemoval) {
  hub_.RegisterHidNotification(bus_);
  hub_.StartDeviceEventDispatch();
  const std::string node = bus_.Plug(mouse_, 0x1209, 0x0001, "Wired");

  const auto deliverNotice = [&] {
    window_.Pump();
    for (const Msg& m : window_.Handled())
      if (m.message == WM_DEVICECHANGE && m.payload)
        return hub_.OnDeviceChange(static_cast<unsigned>(m.wParam),
                                   static_cast<DeviceNoticePayload&>(*m.payload).notice);
    return -1;
  };
  ASSERT_EQ(deliverNotice(), 1);
  hub_.StartDeviceInputThreads();
  hub_.StartDeviceInputThreads();  // one thread per record at most
  ASSERT_TRUE(hub_.HasInputThread(0));

  buttons_.Press(0);
  buttons_.Release(0);
  ASSERT_TRUE(window_.PumpUntil([&] {
    for (const Msg& m : window_.Handled())
      if (m.message == WM_DeviceDpiKey) return true;
    return false;
  }));
  const auto messages = window_.Handled();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Msg{WM_DeviceStatusPoll, 1, 0, true}), 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Msg{WM_DeviceDpiKey, 1, 0}), 1);

  const size_t before = window_.HandledCount();
  bus_.Unplug(node);
  window_.Pump();
  const auto afterUnplug = window_.Handled();
  ASSERT_GT(afterUnplug.size(), before);
  const Msg& notice = afterUnplug.back();
  ASSERT_EQ(notice.message, WM_DEVICECHANGE);
  EXPECT_EQ(hub_.OnDeviceChange(static_cast<unsigned>(notice.wParam),
                                static_cast<DeviceNoticePayload&>(*notice.payload).notice),
            1);
  EXPECT_FALSE(hub_.HasInputThread(0));
  EXPECT_EQ(hub_.Catalogue().Records[0].IsOpen, 0);
  EXPECT_EQ(hid_.OpenHandleCount(), 0);
}

}  // namespace
}  // namespace mousecfg
