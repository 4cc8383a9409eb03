#pragma once
// The mouse page as the apply worker sees it: the page's fields the worker reads and writes (by
// the page's own names) and the page operations it calls. The mouse page derives from it; tests
// and tools supply their own pages.
//
// Every write to the mouse runs on the apply worker thread. A run is a one-part write (the part
// of pendingKind, a pending power or sensor option, or the fire key) or a full synchronisation
// of the current profile: read the device's profile and stamps and, when the stamp differs (or a
// full write is forced), write the whole profile and renew stamps; otherwise select a newly
// picked profile and read the device's state back into the page. Only a run in which every
// setting was written makes new stamps; after a failed one stampsRenewed stays set, so the next
// full synchronisation writes the whole profile.
//
// Threads: the worker changes the record, the files, controls and timers only through
// InvokeOnUiThread; it sends from deviceImage, which no one else touches while deviceBusy is
// held. deviceBusy is claimed by whoever starts a run, before the thread starts, and released as
// the run's very last act.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>

#include "config/model/mouse_config_model.h"
#include "device/image/device_image.h"
#include "device/transport/device_link.h"

namespace mousecfg {

class MacroStore;

inline constexpr int kStatusPollTimerId = 2;
inline constexpr Millis kStatusPollPeriod{20000};
inline constexpr int kCableConnection = 1;
inline constexpr int kDongleConnection = 2;

// What a run writes: one part (the part of pendingKind, a pending option or the fire keys), or
// the whole current profile after a synchronisation.
enum class ApplyScope { kOnePart, kFullProfile };

// The indicator on the main window while a run goes on: none, the small bar of a one-part run, or
// the ring with its text over the main window's overlay of a full run.
enum class ApplyProgress { kOff, kBar, kRing };

// Who holds deviceBusy when a run is started.
enum class BusyHold {
  kClaim,       // the starter claims it now; a start that finds it held does nothing
  kHandedOver,  // the caller (a status poll) holds it and hands it to the run
};

class ApplyPage {
 public:
  ApplyPage(DeviceLink& link, MacroStore& macroStore);
  virtual ~ApplyPage();
  ApplyPage(const ApplyPage&) = delete;
  ApplyPage& operator=(const ApplyPage&) = delete;

  // --- Fields (the page's own) ---
  MouseConfigModel config;  // the record and the device folder
  DeviceImage deviceImage;
  MacroStore& macroStoreRef;
  DeviceLink& deviceLink;
  std::atomic<bool> fullWrite{false};
  std::atomic<int> pendingKind{0};
  std::atomic<int> currentProfile{0};
  std::atomic<int> currentKey{0};
  std::atomic<int> currentLedMode{0};
  std::atomic<bool> deviceBusy{false};
  std::atomic<bool> profileSwitchPending{false};
  std::atomic<bool> adoptDeviceProfile{false};
  std::atomic<bool> profileFromDeviceKey{false};
  std::atomic<bool> keysOnlyWrite{false};
  std::atomic<bool> stampsRenewed{false};
  std::atomic<bool> sleepTimeChanged{false};
  std::atomic<bool> pdTimeChanged{false};
  std::atomic<bool> sensorOptionsChanged{false};
  std::atomic<bool> liftOffChanged{false};
  std::atomic<bool> moveWakeChanged{false};
  std::atomic<int> writeRepeatCount{1};
  std::array<std::atomic<std::uint16_t>, kStampCount> deviceStamps{};
  std::atomic<bool> statusPollArmed{false};
  std::atomic<bool> lightRefreshActive{false};

  // --- Page operations the worker calls (on the UI thread) ---
  virtual void SelectLedMode(int mode) = 0;
  virtual void SelectDpiLevel(int level) = 0;
  virtual void SelectReportRateOption(int option) = 0;
  // Shows profile p without writing to the device (the record's curporfile becomes p).
  virtual void SelectProfile(int profile) = 0;
  virtual void ShowKeyButtonTexts() = 0;
  // Whether the named control is visible; nullopt when the skin has no such control.
  virtual std::optional<bool> ControlVisible(std::string_view name) = 0;
  // Does nothing for a control the skin lacks.
  virtual void SetControlVisible(std::string_view name, bool visible) = 0;
  // Puts the lighting-mode list on the item without a notification.
  virtual void SelectLedModeItemSilently(int index) = 0;
  virtual void ShowApplyProgress(ApplyProgress progress) = 0;
  // StatusPollTimer: timer kStatusPollTimerId of the main window, every kStatusPollPeriod.
  virtual void KillStatusPollTimer() = 0;
  virtual void SetStatusPollTimer() = 0;
  // 1 cable, 2 dongle (the main window's ConnectionMode).
  virtual int ConnectionMode() const = 0;
  // Runs fn on the UI thread and waits for it (at once when called there). Once the program is
  // stopping it returns false at once without running fn.
  virtual bool InvokeOnUiThread(const std::function<void()>& fn) = 0;

  // --- The apply worker ---
  // On the UI thread. Claims deviceBusy (or takes the caller's hold), stops StatusPollTimer
  // unless the Bluetooth link is up, sets fullWrite and starts a run. False, with nothing
  // changed, when deviceBusy was already held by someone else.
  bool StartApplyWorker(ApplyScope scope, BusyHold hold = BusyHold::kClaim);
  // Waits for a started run to end. The owner calls it (after making InvokeOnUiThread return at
  // once, when the program stops) before the page goes away.
  void JoinApplyWorker();
  // The one place where page state reaches the image for a run: the key the next key write is
  // about (currentKey, or the fire key being written), writeRepeatCount and keysOnlyWrite.
  void CopyRunStateToImage(int key);
  // The whole current profile (or only its keys after a macro edit), or the part of pendingKind
  // writeRepeatCount times. True when every setting was written (one of a setting's repeated
  // writes being done is enough).
  bool ResendConfig(ApplyScope scope);

 protected:
  // Called on the worker thread after a run has released deviceBusy.
  virtual void OnApplyWorkerEnded() {}

 private:
  class Run;
  void ApplyWorker();

  std::thread worker_;
};

}  // namespace mousecfg
