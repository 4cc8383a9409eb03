#pragma once
// The mouse page until the real one exists: what the apply worker needs of a page. Its Select*
// operations set the record's fields (the real page also updates its views); controls, the
// status-poll timer and the UI thread are the main window's. It loads the built-in macros the
// device image sends for codes 100..110.
//
// Owned by the main window; UI thread, except InvokeOnUiThread (the worker's thread).
#include "device/apply/apply_page.h"

namespace mousecfg {

class COrvMainWnd;

class ShellMousePage final : public ApplyPage {
 public:
  ShellMousePage(DeviceLink& link, MacroStore& macroStore, COrvMainWnd& window, const ProgramFolder& folder);
  ~ShellMousePage() override;

  void SelectLedMode(int mode) override;
  void SelectDpiLevel(int level) override;
  void SelectReportRateOption(int option) override;
  void SelectProfile(int profile) override;
  void ShowKeyButtonTexts() override {}
  std::optional<bool> ControlVisible(std::string_view name) override;
  void SetControlVisible(std::string_view name, bool visible) override;
  void SelectComboItemSilently(std::string_view comboName, int index) override;
  void KillStatusPollTimer() override;
  void SetStatusPollTimer() override;
  int ConnectionMode() const override;
  bool InvokeOnUiThread(const std::function<void()>& fn) override;

 private:
  // The record's settings of the current profile (outside 0..2: profile 0).
  int Profile() const;

  COrvMainWnd& window_;
};

}  // namespace mousecfg
