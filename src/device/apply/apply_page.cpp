#include "device/apply/apply_page.h"

namespace mousecfg {

ApplyPage::ApplyPage(DeviceLink& link, MacroStore& macroStore)
    : deviceImage(link), macroStoreRef(macroStore), deviceLink(link) {}

ApplyPage::~ApplyPage() { JoinApplyWorker(); }

bool ApplyPage::StartApplyWorker(ApplyScope scope, BusyHold hold) {
  if (hold == BusyHold::kClaim) {
    bool idle = false;
    if (!deviceBusy.compare_exchange_strong(idle, true)) return false;
  }
  if (!deviceLink.OnBluetooth()) {
    KillStatusPollTimer();
    statusPollArmed = false;
  }
  fullWrite = scope == ApplyScope::kFullProfile;
  // A run releases deviceBusy only as its last act, so an earlier thread has finished its work.
  JoinApplyWorker();
  worker_ = std::thread([this] {
    ApplyWorker();
    OnApplyWorkerEnded();
  });
  return true;
}

void ApplyPage::JoinApplyWorker() {
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void ApplyPage::CopyRunStateToImage(int key) {
  deviceImage.CurrentKey = key;
  deviceImage.RepeatCount = writeRepeatCount;
  deviceImage.KeysOnly = keysOnlyWrite;
}

bool ApplyPage::ResendConfig(ApplyScope scope) {
  if (scope == ApplyScope::kFullProfile) {
    CopyRunStateToImage(currentKey);
    return deviceImage.InitApply();
  }
  return Written(deviceImage.SendTimes(writeRepeatCount, pendingKind, currentProfile, 0));
}

}  // namespace mousecfg
