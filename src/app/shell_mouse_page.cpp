/*
 * Gives the apply worker a page that writes its selections straight into the record's current
 * profile. Controls, the status-poll timer, the connection mode and calls onto the UI thread are
 * handed to the main window. The constructor loads the two built-in macro lists from the program
 * folder, and the destructor joins the apply worker before the page goes.
 */
#include "app/shell_mouse_page.h"

#include "app/orv_main_wnd.h"
#include "macro/document/macro_list_file.h"
#include "platform/dui/list.h"

namespace mousecfg {

ShellMousePage::ShellMousePage(DeviceLink& link, MacroStore& macroStore, COrvMainWnd& window,
                               const ProgramFolder& folder)
    : ApplyPage(link, macroStore), window_(window) {
  deviceImage.ShortCutMac = LoadMacroList(folder.Resolve("res/MouseVanta/ShortCutMac.json"));
  deviceImage.OtherKeyMac = LoadMacroList(folder.Resolve("res/MouseVanta/OtherKeyMac.json"));
}

// Joined here so that the worker does not outlive the page whose methods it calls.
ShellMousePage::~ShellMousePage() { JoinApplyWorker(); }

int ShellMousePage::Profile() const {
  const int p = config.record.curporfile;
  // A stored profile out of range, such as 5 or -1, reads as profile 0 rather than indexing past
  // the per-profile arrays.
  return p >= 0 && p < kProfileCount ? p : 0;
}

void ShellMousePage::SelectLedMode(int mode) {
  if (mode < 0 || mode >= kLedModeCount) return;
  currentLedMode = mode;
  config.record.ledModes[Profile()][0].curselmode = mode;
}

void ShellMousePage::SelectDpiLevel(int level) {
  // An out-of-range level is ignored, leaving the stored one as it was.
  if (level >= 0 && level < kDpiLevelCount) config.record.dpiProfiles[Profile()].cruseldpi = level;
}

void ShellMousePage::SelectReportRateOption(int option) {
  config.record.dpiProfiles[Profile()].rateusbvalue = option;
}

void ShellMousePage::SelectProfile(int profile) {
  if (profile < 0 || profile >= kProfileCount) return;
  currentProfile = profile;
  config.record.curporfile = profile;
}

std::optional<bool> ShellMousePage::ControlVisible(std::string_view name) {
  CControlUI* control = window_.FindControl(name);
  // nullopt tells the caller that no control has that name, as distinct from a hidden one.
  return control ? std::optional<bool>(control->IsVisible()) : std::nullopt;
}

void ShellMousePage::SetControlVisible(std::string_view name, bool visible) {
  if (CControlUI* control = window_.FindControl(name)) control->SetVisible(visible);
}

void ShellMousePage::SelectComboItemSilently(std::string_view comboName, int index) {
  if (auto* combo = dynamic_cast<CComboUI*>(window_.FindControl(comboName)))
    combo->SelectItem(index, false, false);
}

void ShellMousePage::KillStatusPollTimer() { window_.KillTimer(kStatusPollTimerId); }

void ShellMousePage::SetStatusPollTimer() {
  window_.SetTimer(kStatusPollTimerId, static_cast<UINT>(kStatusPollPeriod.count()));
}

int ShellMousePage::ConnectionMode() const { return window_.ConnectionMode; }

bool ShellMousePage::InvokeOnUiThread(const std::function<void()>& fn) {
  return window_.Channel().Invoke(fn);
}

}  // namespace mousecfg
