// The device threads together: the dispatch thread delivering queued events in order, and an
// input thread following a simulated mouse from arrival to removal.
#include "device/input/device_hub.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "catalogue_fixture.h"
#include "device/events/device_messages.h"
#include "fake_main_window.h"
#include "sim/sim_hotplug.h"
#include "sim/sim_mouse_buttons.h"

namespace mousecfg {
namespace {

using Msg = FakeMainWindow::Message;

// The bus as the hub sees it, noting the virtual time at which each input read begins.
class ReadLog final : public HidBackend {
 public:
  ReadLog(HidBackend& bus, Clock& clock) : bus_(bus), clock_(clock) {}

  std::vector<HidInterfaceInfo> Enumerate() override { return bus_.Enumerate(); }
  HidHandle Open(const std::string& path, HidOpenMode mode) override { return bus_.Open(path, mode); }
  void Close(HidHandle handle) override { bus_.Close(handle); }
  int SetFeatureReport(HidHandle handle, const std::uint8_t* report, std::size_t length) override {
    return bus_.SetFeatureReport(handle, report, length);
  }
  int GetFeatureReport(HidHandle handle, std::uint8_t* report, std::size_t length) override {
    return bus_.GetFeatureReport(handle, report, length);
  }
  // Records the virtual time and the 1-based number of this read under the lock, then wakes
  // waiters. beforeRead is called only after that, so the hook runs unlocked and may change the
  // mouse before the real read starts.
  int ReadInputReport(HidHandle handle, std::uint8_t* report, std::size_t length,
                      std::stop_token stop) override {
    size_t count = 0;
    {
      std::lock_guard lock(mutex_);
      times_.push_back(clock_.Now());
      count = times_.size();
    }
    changed_.notify_all();
    if (beforeRead) beforeRead(count);
    return bus_.ReadInputReport(handle, report, length, stop);
  }
  std::string LastError() const override { return bus_.LastError(); }
  HidErrorCause LastErrorCause() const override { return bus_.LastErrorCause(); }

  // The times of the reads begun so far, once there are count (or after ten seconds of real time).
  std::vector<Millis> WaitForReads(size_t count) {
    // Returns a copy of the times even when ten seconds pass first, so callers check the size
    // rather than assume count was reached.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return times_.size() >= count; });
    return times_;
  }

  // Called on the input thread with the read's number, so it must be set before any thread starts
  // reading.
  std::function<void(size_t readNumber)> beforeRead;  // set before a thread reads

 private:
  HidBackend& bus_;
  Clock& clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Millis> times_;
};

class DeviceHubTest : public CatalogueFixture {
 protected:
  // One wired mouse, VID 0x1209 and PID 1, with folder MouseA and three key map entries. Key 0 of
  // the record is bound to function 6, and every DPI level holds {1, 0, 0}.
  DeviceHubTest() {
    tmp_.Write("res/MouseVanta/MouseA/Config/DeviceFeature.ini", "[KEYMAP]\nK1_MAP=1\nK2_MAP=2\nK3_MAP=3\n");
    WriteCatalogue(R"({"DevType": 1, "Vid": "1209", "Pid": "1", "DevName": "Wired",
                       "DevFolder": "MouseA", "isUSB": 1})");
    record_.keyMaps.assign(kKeyMapCount, {});
    record_.keyMaps[0][KeyButtonName(0)].functionCode = 6;  // DPI
    record_.dpiProfiles[0].levels.assign(kDpiLevelCount, DpiLevel{1, 0, 0});
  }

  // Declared before the hub: they outlive its threads.
  SimMouse mouse_{""};
  ReadLog reads_{hid_, clock_};
  SimMouseButtons buttons_{mouse_};
  SimHotplugSource bus_{hid_};
  MouseConfigRecord record_;
  RecordKeyFunctions keys_{record_};
  FakeMainWindow window_;
  std::atomic<int> bleLinkActive_{0};
  // Built last of all members, taking references to the read log, window, keys, clock and link
  // flag above it.
  DeviceHub hub_{tmp_.Folder(), kPassword, reads_, window_, keys_, clock_, bleLinkActive_};
};

TEST_F(DeviceHubTest, DispatchKeepsTheOrderOfPostedAndSentMessages) {
  hub_.Catalogue().LoadDeviceCatalog();
  hub_.Maps().LoadKeyAndLedMaps(tmp_ / "res/MouseVanta/MouseA");
  // All five events are queued before the dispatch thread starts, so the order seen can only come
  // from the queue.
  for (const DeviceEvent& event :
       {DeviceEvent{0, kDpiKeyEvent, 0, 2}, DeviceEvent{0, kLightingKeyEvent, 1, 0x41},
        DeviceEvent{0, kProfileKeyEvent, 2, 1}, DeviceEvent{0, kRateKeyEvent, 0, 3},
        DeviceEvent{0, kDpiChangedEvent, 0, 0}})
    ASSERT_TRUE(hub_.Queue().Push(event));
  hub_.StartDeviceEventDispatch();
  // The last event is posted: the dispatch thread may take it off the queue after it was handled.
  ASSERT_TRUE(window_.PumpUntil([&] { return window_.HandledCount() == 5 && hub_.Queue().Size() == 0; }));
  EXPECT_EQ(window_.Handled(), (std::vector<Msg>{{WM_DeviceDpiKey, 2, 0},
                                                 {WM_DeviceLedKey, 256 + 1, 0, true},
                                                 {WM_DeviceProfileKey, 2 * 256 + 1, 0},
                                                 {WM_DeviceRateKey, 3, 0, true},
                                                 {WM_DeviceDpiChanged, 0, 0}}));
}

TEST_F(DeviceHubTest, FullQueueDropsNewEventsAndKeepsDeliveringTheQueuedOnes) {
  hub_.Catalogue().LoadDeviceCatalog();
  hub_.Maps().LoadKeyAndLedMaps(tmp_ / "res/MouseVanta/MouseA");
  // The queue holds 100 events: the 101st push fails and leaves the size at 100. Once the dispatch
  // thread drains it, a push succeeds again.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(hub_.Queue().Push({0, kProfileKeyEvent, 0, i}));
  EXPECT_FALSE(hub_.Queue().Push({0, kProfileKeyEvent, 0, 100}));
  EXPECT_EQ(hub_.Queue().Size(), 100u);
  hub_.StartDeviceEventDispatch();
  ASSERT_TRUE(window_.PumpUntil([&] { return window_.HandledCount() == 100; }));
  const auto messages = window_.Handled();
  // The wParam of message i is event i's value, so no queued event was lost or reordered.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(messages[i].wParam, static_cast<uintptr_t>(i));
  EXPECT_TRUE(hub_.Queue().Push({0, kProfileKeyEvent, 0, 100}));
}

TEST_F(DeviceHubTest, InputThreadFollowsTheMouseFromArrivalToRemoval) {
  hub_.RegisterHidNotification(bus_);
  hub_.StartDeviceEventDispatch();
  const std::string node = bus_.Plug(mouse_, 0x1209, 0x0001, "Wired");

  // Pumps the window and hands the first device-change message carrying a notice to
  // OnDeviceChange, returning its result, or -1 when no such message arrived.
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

  // Button 0 is bound to function 6, so the press and release should produce exactly one
  // WM_DeviceDpiKey, next to a single status poll.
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
  // The removal notice is the last message handled after the unplug. Handing it to the hub must
  // end the input thread, close the record and release every handle.
  const Msg& notice = afterUnplug.back();
  ASSERT_EQ(notice.message, WM_DEVICECHANGE);
  EXPECT_EQ(hub_.OnDeviceChange(static_cast<unsigned>(notice.wParam),
                                static_cast<DeviceNoticePayload&>(*notice.payload).notice),
            1);
  EXPECT_FALSE(hub_.HasInputThread(0));
  EXPECT_EQ(hub_.Catalogue().Records[0].IsOpen, 0);
  EXPECT_EQ(hid_.OpenHandleCount(), 0);
}

TEST_F(DeviceHubTest, AFailedReadIsTriedAgainEverySecondWhileTheRecordStaysOpen) {
  clock_.SetAutoAdvance(true);  // each wait of the thread runs to its end at once
  mouse_.UnplugAfterSets(0);    // gone, with no removal notice
  reads_.beforeRead = [&](size_t readNumber) {
    if (readNumber == 3) mouse_.PlugIn();  // this read waits: no report comes
  };
  hid_.AddMouse(mouse_, 0x1209, 0x0001, "Wired");
  hub_.Catalogue().LoadDeviceCatalog();
  hub_.StartDeviceInputThreads();

  // Reads 1 and 2 fail on the unplugged mouse, and each retry comes one second later, giving times
  // 0, 1000 and 2000. Read 3 begins after the mouse is back and blocks.
  EXPECT_EQ(reads_.WaitForReads(3), (std::vector<Millis>{Millis{0}, Millis{1000}, Millis{2000}}));
  hub_.Shutdown();  // ends the waiting read
  // Still three reads after the shutdown: ending the blocked read starts no retry.
  EXPECT_EQ(reads_.WaitForReads(3).size(), 3u);
  EXPECT_EQ(hid_.OpenHandleCount(), 2);  // the thread let its own handle go; the record keeps its two
}

TEST_F(DeviceHubTest, RemovalNoticeEndsAThreadWaitingToReadAgainAtOnce) {
  mouse_.UnplugAfterSets(0);
  const std::string node = bus_.Plug(mouse_, 0x1209, 0x0001, "Wired");
  hub_.Catalogue().LoadDeviceCatalog();
  hub_.StartDeviceInputThreads();
  clock_.WaitForSleepers(1);  // after its failed read

  bus_.Unplug(node);
  EXPECT_EQ(hub_.OnDeviceChange(kDeviceRemoveComplete, bus_.NoticeOf(node, HidNoticeKind::kRemoval)), 1);
  EXPECT_FALSE(hub_.HasInputThread(0));
  // The clock still reads 0, so the removal ended the thread's one-second wait before it ran out,
  // and no second read began.
  EXPECT_EQ(clock_.Now(), Millis{0});
  EXPECT_EQ(reads_.WaitForReads(1).size(), 1u);
}

}  // namespace
}  // namespace mousecfg
