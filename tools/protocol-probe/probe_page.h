#pragma once
// The mouse page as the probe plays it: page operations change only what the worker relies on
// (a profile pick moves the page and the record to that profile), there are no controls, timers
// never fire, and the UI thread is the probe's own, served while a run lasts.
#include "device/apply/apply_page.h"
#include "sim/sim_ui_thread.h"

namespace mousecfg {

class ProbeApplyPage final : public ApplyPage {
 public:
  ProbeApplyPage(DeviceLink& link, MacroStore& store, SimUiThread& ui) : ApplyPage(link, store), ui_(ui) {}
  ~ProbeApplyPage() override {
    ui_.Stop();
    JoinApplyWorker();
  }

  void SelectLedMode(int) override {}
  void SelectDpiLevel(int) override {}
  void SelectReportRateOption(int) override {}
  void SelectProfile(int profile) override {
    currentProfile = profile;
    config.record.curporfile = profile;
  }
  void ShowKeyButtonTexts() override {}
  std::optional<bool> ControlVisible(std::string_view) override { return std::nullopt; }
  void SetControlVisible(std::string_view, bool) override {}
  void SelectLedModeItemSilently(int) override {}
  void ShowApplyProgress(ApplyProgress) override {}
  void KillStatusPollTimer() override {}
  void SetStatusPollTimer() override {}
  int ConnectionMode() const override { return connectionMode; }
  bool InvokeOnUiThread(const std::function<void()>& fn) override { return ui_.Invoke(fn); }

  // One run as StartApplyWorker starts it, served to its end. False when a run could not start.
  bool RunApplyWorker(ApplyScope scope) {
    if (!StartApplyWorker(scope)) return false;
    ui_.ServeUntilFinished();
    JoinApplyWorker();
    return true;
  }

  int connectionMode = kCableConnection;

 protected:
  void OnApplyWorkerEnded() override { ui_.Finish(); }

 private:
  SimUiThread& ui_;
};

}  // namespace mousecfg
