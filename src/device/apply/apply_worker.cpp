// One run of the apply worker, on its own thread.
#include <array>
#include <vector>

#include "config/description/device_features.h"
#include "device/apply/apply_page.h"
#include "device/dispatch/request_reads.h"
#include "device/image/key_action.h"
#include "platform/debug/debug_output.h"

namespace mousecfg {

class ApplyPage::Run {
 public:
  explicit Run(ApplyPage& page) : page_(page), image_(page.deviceImage), link_(page.deviceLink) {}

  void Execute();

 private:
  int Profile() const { return ProfileIndexOrFirst(page_.currentProfile); }
  MouseConfigRecord& Record() { return page_.config.record; }

  // Runs fn on the UI thread. Once the program stops, a call returns false without running fn
  // and the run is abandoned: it sends nothing more.
  bool Ui(const std::function<void()>& fn) {
    if (abandoned_) return false;
    if (!page_.InvokeOnUiThread(fn)) abandoned_ = true;
    return !abandoned_;
  }
  void Refill() {
    Ui([&] { image_.CollectFromConfig(Record(), page_.macroStoreRef); });
  }
  void Save() {
    Ui([&] { page_.config.SaveConfigAndDpiTables(); });
  }
  // Nothing more goes to the mouse once the program stops or the mouse is found gone (its device
  // removed, or the Bluetooth link the run began on down): the run ends as a failed one.
  bool Stopped() const { return abandoned_ || image_.FoundDeviceGone(); }
  // Every write of the run goes through these two, which note whether it was done.
  void SendTimes(int times, int kind, int subKind) {
    allWritten_ = !Stopped() && Written(image_.SendTimes(times, kind, Profile(), subKind)) && allWritten_;
  }
  void Resend(ApplyScope scope) { allWritten_ = !Stopped() && page_.ResendConfig(scope) && allWritten_; }

  void BluetoothFullRun();
  bool HidFullRun();
  bool OnePartRun();
  bool WriteFireKeys();
  void TakeReadBackState();
  void NewStamps();
  void End(bool clearStampsRenewed);

  ApplyPage& page_;
  DeviceImage& image_;
  DeviceLink& link_;
  bool abandoned_ = false;
  bool allWritten_ = true;  // no setting of this run failed
};

void ApplyPage::ApplyWorker() { Run(*this).Execute(); }

void ApplyPage::Run::Execute() {
  image_.BeginRun();
  const bool full = page_.fullWrite;
  Ui([&] { page_.ShowApplyProgress(full ? ApplyProgress::kRing : ApplyProgress::kBar); });
  int writeTimes = 1;
  Ui([&] { writeTimes = Record().WriteTimes; });
  page_.writeRepeatCount = page_.ConnectionMode() == kCableConnection ? 1 : writeTimes;
  page_.CopyRunStateToImage(page_.currentKey);

  bool stampsDue = false;
  if (link_.OnBluetooth()) {
    page_.writeRepeatCount = 1;
    page_.CopyRunStateToImage(page_.currentKey);
    if (full) {
      BluetoothFullRun();
    } else {
      OnePartRun();
    }
    Save();
    stampsDue = true;  // every run over Bluetooth ends with a new stamp
  } else if (full) {
    stampsDue = HidFullRun();
    Save();
  } else {
    stampsDue = OnePartRun();
    Save();
  }
  if (image_.FoundDeviceGone()) allWritten_ = false;  // even if it went before any setting was due
  // New stamps only when every setting was written, and from a one-part run only while no full
  // write is owed: the rest of the profile may still differ on the mouse.
  if (stampsDue && allWritten_ && (full || !page_.stampsRenewed)) NewStamps();
  if (!allWritten_) {
    // InitApply's own stamp may have reached the mouse: only a whole write can be trusted now.
    DebugOutput("no new stamp: a setting was not written; the next synchronisation writes the whole profile");
    page_.stampsRenewed = true;
  }
  End(full && allWritten_);
}

void ApplyPage::Run::BluetoothFullRun() {
  const int p = Profile();
  if (page_.profileSwitchPending) SendTimes(1, ReqDeviceParam, kParamProfileSubKind);
  if (page_.profileFromDeviceKey || page_.profileSwitchPending) {
    page_.profileFromDeviceKey = false;
  } else if (!Stopped()) {
    ReadDeviceParams(link_, kParamProfileSubKind);  // the answers come as Bluetooth events
  }
  if (!Stopped()) ReadDeviceParams(link_, kParamStampSubKind);
  bool differ = false;
  Ui([&] { differ = page_.deviceStamps[p] != Record().profileStamps[p]; });
  if (differ || page_.stampsRenewed) {
    image_.BleMacroFallback = true;
    Refill();
    Resend(ApplyScope::kFullProfile);
  } else if (!Stopped()) {
    Refill();
    ReadDpiTable(link_);
    ReadLightingState(link_, kLightingHeaderPart);
    Ui([&] {
      page_.SelectLedMode(page_.currentLedMode);
      page_.SelectDpiLevel(Record().dpiProfiles[p].cruseldpi);
    });
  }
  Ui([&] {
    page_.ShowKeyButtonTexts();
    page_.SelectProfile(p);
  });
}

// Gives whether new stamps are due.
bool ApplyPage::Run::HidFullRun() {
  ClearRequestBlock(link_);
  const DeviceParamRead profileRead = ReadDeviceParams(link_, kParamProfileSubKind);
  const DeviceParamRead stampsRead =
      profileRead.result != 0 ? ReadDeviceParams(link_, kParamStampSubKind) : DeviceParamRead{};
  // A failed read leaves no stamps: 0 for each.
  const std::array<std::uint16_t, kStampCount> stamps =
      stampsRead.result != 0 ? stampsRead.fields.stamps : std::array<std::uint16_t, kStampCount>{};
  for (int k = 0; k < kStampCount; ++k) page_.deviceStamps[k] = stamps[k];

  const int before = Profile();
  const int deviceProfile = profileRead.fields.profile;
  if (page_.adoptDeviceProfile && profileRead.result != 0)
    page_.currentProfile = ProfileIndexOrFirst(deviceProfile);
  const int p = Profile();
  bool match = false;
  Ui([&] {
    match = profileRead.result != 0 && stampsRead.result != 0 && stamps[p] == Record().profileStamps[p];
    if (page_.adoptDeviceProfile && p != before) page_.SelectProfile(p);
  });

  if (!match || page_.keysOnlyWrite || page_.stampsRenewed) {
    Refill();
    Resend(ApplyScope::kFullProfile);
    return true;
  }
  if (page_.profileSwitchPending) SendTimes(page_.writeRepeatCount, ReqDeviceParam, kParamProfileSubKind);
  if (page_.adoptDeviceProfile || page_.profileSwitchPending) {
    Refill();
    if (!Stopped()) image_.ReadBackState();
    TakeReadBackState();
  }
  return false;
}

// What the device reported goes into the record and onto the page; values outside the page's
// ranges are left out.
void ApplyPage::Run::TakeReadBackState() {
  const int p = Profile();
  const int mode = image_.LedModeRead, level = image_.DpiLevelRead, rate = image_.RateOptionRead;
  Ui([&] {
    if (mode >= 0 && mode < kLedModeCount) {
      page_.currentLedMode = mode;
      Record().ledModes[p][0].curselmode = mode;
      page_.SelectLedMode(mode);
    }
    if (level >= 0 && level < kDpiLevelCount) {
      Record().dpiProfiles[p].cruseldpi = level;
      page_.SelectDpiLevel(level);
    }
    if (rate >= 0) {
      Record().dpiProfiles[p].rateusbvalue = rate;
      page_.SelectReportRateOption(rate);
    }
  });
}

// The fire key, else the pending option, else the part of pendingKind. Gives whether new stamps
// are due.
bool ApplyPage::Run::OnePartRun() {
  if (image_.FirePending) {
    image_.FirePending = false;  // served by this run, whether or not the profile has a fire key
    if (WriteFireKeys()) return true;
  }
  page_.CopyRunStateToImage(page_.currentKey);
  Refill();
  const int times = page_.writeRepeatCount;
  if (page_.sleepTimeChanged) {
    SendTimes(times, ReqDeviceParam, kParamSleepSubKind);
  } else if (page_.pdTimeChanged) {
    SendTimes(times, ReqDeviceParam, kParamPowerDownSubKind);
  } else if (page_.sensorOptionsChanged) {
    SendTimes(times, ReqDeviceParam, kParamSensorSubKind);
  } else if (page_.liftOffChanged) {
    SendTimes(times, ReqDeviceParam, kParamLiftOffSubKind);
  } else if (page_.moveWakeChanged) {
    SendTimes(times, ReqMiscOption, kMoveWakeSubKind);
  } else {
    Resend(ApplyScope::kOnePart);
  }
  page_.sleepTimeChanged = false;
  page_.pdTimeChanged = false;
  page_.sensorOptionsChanged = false;
  page_.liftOffChanged = false;
  page_.moveWakeChanged = false;
  return true;
}

// Writes every key of the current profile that holds the fire function; false when there is
// none.
bool ApplyPage::Run::WriteFireKeys() {
  std::vector<int> fireKeys;
  Ui([&] {
    const int p = Profile();
    if (p >= static_cast<int>(Record().keyMaps.size())) return;
    for (const auto& [name, entry] : Record().keyMaps[p]) {
      if (entry.functionCode == kFireKeyCode) fireKeys.push_back(KeyButtonIndex(name));
    }
  });
  for (int key : fireKeys) {
    page_.CopyRunStateToImage(key);
    image_.FirePending = true;
    Refill();
    Resend(ApplyScope::kOnePart);
  }
  image_.FirePending = false;
  return !fireKeys.empty();
}

void ApplyPage::Run::NewStamps() {
  const int p = Profile();
  Ui([&] {
    const fs::path& folder = page_.config.deviceFolder;
    if (page_.keysOnlyWrite) {
      for (int profile = 0; profile < kProfileCount; ++profile) RenewProfileStamp(Record(), folder, profile);
    } else {
      RenewProfileStamp(Record(), folder, p);
    }
  });
  Refill();
  SendTimes(page_.writeRepeatCount, ReqDeviceParam, kParamStampSubKind);
}

void ApplyPage::Run::End(bool clearStampsRenewed) {
  Ui([&] {
    page_.lightRefreshActive = true;
    page_.SelectLedModeItemSilently(Record().ledModes[Profile()][0].curselmode);
    page_.lightRefreshActive = false;
    page_.ShowApplyProgress(ApplyProgress::kOff);
    if (clearStampsRenewed) page_.stampsRenewed = false;
    page_.keysOnlyWrite = false;
    page_.profileSwitchPending = false;
    page_.adoptDeviceProfile = false;
    if (!link_.OnBluetooth() && !page_.statusPollArmed) {
      page_.statusPollArmed = true;
      page_.SetStatusPollTimer();
    }
  });
  page_.deviceBusy = false;
}

}  // namespace mousecfg
