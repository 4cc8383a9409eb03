// The device threads under load on the real clock: a cable mouse and a receiver are plugged and
// unplugged at random while their buttons are pressed; this thread is the UI thread, handling the
// device notices and starting input threads as the main window does. Every notice is handled,
// the event queue stays within its capacity, and at the end every thread joins.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "device/catalogue/zip_writer.h"
#include "device/events/device_messages.h"
#include "device/fake_main_window.h"
#include "device/input/device_hub.h"
#include "reliability_options.h"
#include "sim/sim_hotplug.h"
#include "sim/sim_mouse_buttons.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

using Msg = FakeMainWindow::Message;
using SteadyClock = std::chrono::steady_clock;

// The archive password: the constructor encrypts the catalogue with it and the hub is given the
// same text, so both must match for the hub to read the two devices.
constexpr const char* kPassword = "StressCataloguePass";
// A fixed seed makes the sequence of plugs and pauses repeat from run to run; the presser seeds
// with one more, so its choices differ from the plugger's.
constexpr unsigned kStressSeed = 20240613;
constexpr int kKeysPressed = 4;

// One simulated device of the two. `buttons` is built on `mouse`, so `mouse` must stay declared
// before it.
struct SimDevice {
  SimDevice(std::uint16_t product, const char* name) : productId(product), productString(name) {}
  std::uint16_t productId;
  const char* productString;
  SimMouse mouse{""};
  SimMouseButtons buttons{mouse};
};

// Sleeps a random length from 0 to `microseconds` inclusive: with 20000, `random() % 20001` gives
// 0 to 20000 µs.
void SleepUpTo(std::mt19937& random, unsigned microseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(random() % (microseconds + 1)));
}

// Ends the program when the device threads do not join in time: a hang must fail, not stall.
class JoinWatchdog {
 public:
  // Waits on a condition that is never notified, so only the stop token or the time limit can end
  // the wait. `wait_for` returns the predicate's value, and false means the limit passed first, so
  // the program aborts. Destroying the watchdog requests the stop, which returns true and lets the
  // thread end quietly.
  explicit JoinWatchdog(std::chrono::seconds limit)
      : thread_([limit](std::stop_token stop) {
          std::mutex mutex;
          std::condition_variable_any never;
          std::unique_lock lock(mutex);
          if (!never.wait_for(lock, stop, limit, [&] { return stop.stop_requested(); })) {
            std::fprintf(stderr, "the device threads did not join within %lld s\n",
                         static_cast<long long>(limit.count()));
            std::abort();
          }
        }) {}

 private:
  std::jthread thread_;
};

class HubStress : public ::testing::Test {
 protected:
  // The catalogue lists both devices under vendor 1209 with products 1 and 2, matching `devices_`.
  // The feature file maps K1 to K4, which gives the four keys the presser uses.
  HubStress() {
    fs::create_directories(dir_ / kCatalogueFolder);
    EXPECT_TRUE(WriteEncryptedZip(dir_ / kCatalogueArchive, {{"Ndevice.json", R"({"NDevice": [
        {"DevType": 1, "Vid": "1209", "Pid": "1", "DevName": "MouseA Wired", "DevFolder": "MouseA", "isUSB": 1},
        {"DevType": 1, "Vid": "1209", "Pid": "2", "DevName": "MouseA Receiver", "DevFolder": "MouseA", "isUSB": 0}
        ]})"}},
                                  kPassword));
    fs::create_directories(dir_ / "res/MouseVanta/MouseA/Config");
    std::ofstream(dir_ / "res/MouseVanta/MouseA/Config/DeviceFeature.ini")
        << "[KEYMAP]\nK1_MAP=1\nK2_MAP=2\nK3_MAP=3\nK4_MAP=4\n[LEDMAP]\nLED0_MAP=1\n";
    // Device keys 0..3: DPI, profile, lighting and report rate.
    record_.keyMaps.assign(kKeyMapCount, {});
    const KeyFunctionCode functions[kKeysPressed] = {6, 22, 16, 10};
    // Only key map 0 is filled, with one function code for each of the `kKeysPressed` buttons.
    for (int k = 0; k < kKeysPressed; ++k) record_.keyMaps[0][KeyButtonName(k)].functionCode = functions[k];
    record_.dpiProfiles[0].levels.assign(kDpiLevelCount, DpiLevel{1, 0, 0});
  }

  TempDir dir_;
  RealClock clock_;
  SimHidBackend hid_;
  SimHotplugSource bus_{hid_};
  std::array<SimDevice, 2> devices_{SimDevice{0x0001, "MouseA Wired"}, SimDevice{0x0002, "MouseA Receiver"}};
  MouseConfigRecord record_;
  RecordKeyFunctions keys_{record_};
  FakeMainWindow window_;  // made on this thread: this is the UI thread
  // The hub reads this flag by reference; it stays 0 throughout, so no Bluetooth link is active.
  std::atomic<int> bleLinkActive_{0};
};

TEST_F(HubStress, RandomPlugsAndPressesLeaveEveryNoticeHandledAndEveryThreadJoined) {
  DeviceHub hub(ProgramFolder(dir_.path()), kPassword, hid_, window_, keys_, clock_, bleLinkActive_);
  hub.RegisterHidNotification(bus_);
  // Registering with the hotplug source comes before dispatch starts, so no plug made by the
  // threads below can go unseen.
  hub.StartDeviceEventDispatch();

  const auto end = SteadyClock::now() + std::chrono::seconds(reliability::StressSeconds());
  std::atomic<int> noticesRaised{0};
  std::atomic<bool> pluggerDone{false};
  // Each turn toggles one device: it plugs the device if its node is empty, otherwise unplugs it
  // and clears the node. Every plug or unplug counts as one notice. At the end, the devices still
  // plugged are unplugged, so both finish removed, which the checks on closed records rely on.
  std::jthread plugger([&] {
    std::mt19937 random(kStressSeed);
    std::array<std::string, 2> nodes;
    while (SteadyClock::now() < end) {
      const size_t d = random() % devices_.size();
      if (nodes[d].empty()) {
        nodes[d] = bus_.Plug(devices_[d].mouse, 0x1209, devices_[d].productId, devices_[d].productString);
      } else {
        bus_.Unplug(std::exchange(nodes[d], {}));
      }
      ++noticesRaised;
      SleepUpTo(random, 20000);
    }
    for (std::string& node : nodes) {
      if (node.empty()) continue;
      bus_.Unplug(std::exchange(node, {}));
      ++noticesRaised;
    }
    // This is set only after the final unplugs, so the UI loop keeps handling until every notice
    // has been raised.
    pluggerDone = true;
  });
  // Presses go to either device whether it is plugged or not. In one turn of eight, the key report
  // state changes first: the link is 0 in a quarter of these, and the dpi is 400 to 1100 in steps
  // of 100.
  std::jthread presser([&] {
    std::mt19937 random(kStressSeed + 1);
    while (SteadyClock::now() < end) {
      SimDevice& device = devices_[random() % devices_.size()];
      const int key = static_cast<int>(random() % kKeysPressed);
      if (random() % 8 == 0) {
        SimKeyReportState state = device.buttons.State();
        state.link = static_cast<std::uint8_t>(random() % 4 != 0);  // a receiver's link comes and goes
        state.dpi = static_cast<std::uint16_t>(400 + 100 * (random() % 8));
        device.buttons.Change(state);
      }
      device.buttons.Press(key);
      SleepUpTo(random, 2000);
      device.buttons.Release(key);
      SleepUpTo(random, 2000);
    }
  });

  int noticesHandled = 0;
  int keyMessages = 0;
  size_t largestQueue = 0;
  // One UI turn. It pumps the window and passes each device-change notice to the hub, then starts
  // input threads for any device the notice opened. It counts the four key messages and keeps the
  // largest queue size seen after a pump.
  const auto handle = [&] {
    window_.Pump();
    for (const Msg& m : window_.TakeHandled()) {
      if (m.message == WM_DEVICECHANGE && m.payload) {
        ++noticesHandled;
        hub.OnDeviceChange(static_cast<unsigned>(m.wParam),
                           static_cast<DeviceNoticePayload&>(*m.payload).notice);
        hub.StartDeviceInputThreads();
      }
      if (m.message == WM_DeviceDpiKey || m.message == WM_DeviceProfileKey || m.message == WM_DeviceLedKey ||
          m.message == WM_DeviceRateKey)
        ++keyMessages;
    }
    largestQueue = std::max(largestQueue, hub.Queue().Size());
  };
  while (!pluggerDone) {
    handle();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  presser.join();
  // Pumps without sleeping for up to 10 s more, until every raised notice has been handled.
  const auto drained = SteadyClock::now() + std::chrono::seconds(10);
  while (noticesHandled < noticesRaised && SteadyClock::now() < drained) handle();

  EXPECT_EQ(noticesHandled, noticesRaised.load());
  EXPECT_LE(largestQueue, DeviceEventQueue::kCapacity);
  EXPECT_GT(keyMessages, 0) << "no key ever reached the window: the stress did not press";
  // Both devices end unplugged, so every catalogue record must be closed and none may keep an
  // input thread.
  for (size_t r = 0; r < hub.Catalogue().Records.size(); ++r) {
    EXPECT_EQ(hub.Catalogue().Records[r].IsOpen, 0) << r;
    EXPECT_FALSE(hub.HasInputThread(r)) << r;
  }
  {
    // If Shutdown has not returned within 20 s, the watchdog aborts the program. Leaving this
    // scope stops the watchdog.
    const JoinWatchdog watchdog(std::chrono::seconds(20));
    hub.Shutdown();
  }
  EXPECT_EQ(hid_.OpenHandleCount(), 0);
  std::printf("%d notices, %d key messages, at most %zu events queued in %d s\n", noticesHandled, keyMessages,
              largestQueue, reliability::StressSeconds());
}

}  // namespace
}  // namespace mousecfg
