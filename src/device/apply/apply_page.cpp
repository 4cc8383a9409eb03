#include "device/apply/apply_page.h"

namespace mousecfg {

ApplyPage::ApplyPage(DeviceLink& link, MacroStore& macroStore)
    : deviceImage(link), macroStoreRef(macroStore), deviceLink(link) {}

ApplyPage::~ApplyPage() { JoinApplyWorker(); }

bool ApplyPage::StartApplyWorker(int full, BusyHold hold) {
  if (hold == BusyHold::kClaim) {
    int idle = 0;
    if (!deviceBusy.compare_exchange_strong(idle, 1)) return false;
  }
  if (deviceLink.BleLinkActive == 0) {
    KillStatusPollTimer();
    statusPollArmed = 0;
  }
  fullWrite = full;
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

void ApplyPage::ShowApplyProgress(int withRing, int show) {
  if (show == 0) {
    for (const char* name : {"gif_vertical", "apply_progress", "ring", "text_apply", "tranWnd"})
      SetControlVisible(name, false);
    return;
  }
  SetControlVisible("gif_vertical", true);
  SetControlVisible("apply_progress", withRing == 0);
  if (withRing != 0) {
    if (ControlVisible("tranWnd_setting").value_or(false)) SetControlVisible("tranWnd_setting", false);
    SetControlVisible("tranWnd", true);
  }
  SetControlVisible("ring", withRing != 0);
  SetControlVisible("text_apply", withRing != 0);
}

void ApplyPage::ResendConfig(int full) {
  if (full != 0) {
    deviceImage.KeysOnly = keysOnlyWrite != 0 ? 1 : 0;
    deviceImage.InitApply();
    return;
  }
  for (int i = 0; i < writeRepeatCount; ++i) deviceImage.SendSetting(pendingKind, currentProfile, 0);
}

}  // namespace mousecfg
