// The main window's update check (WM_CheckUpdate) and its version window ("modal_popwnd_btn").
#include "app/orv_main_wnd.h"
#include "app/update_check.h"
#include "config/settings/set_ini.h"
#include "platform/ini/ini.h"
#include "ui/language_codes.h"
#include "ui/version/soft_version.h"

namespace mousecfg {

void COrvMainWnd::OnCheckUpdate(WPARAM wParam) {
  if (wParam == 1 || CheckForUpdate(folder_, updateServices_)) LaunchUpdater(folder_, updateServices_);
}

// The window runs its own modal loop; a quit asked meanwhile (its upgrade button ends the program)
// leaves it open, so it is closed here.
void COrvMainWnd::OpenVersionWindow() {
  SoftVersionSetup setup{folder_, updateServices_, messageBoxes_,
                         SoftVersionTexts::From(commonTexts, macroPage_.languageTexts),
                         IniReadString(setIniPath, set_ini::kSet, set_ini::kInstallerUrl)};
  const WindowRef<SoftVersion> window(SoftVersion::Open(*this, std::move(setup)));
  if (!window) return;
  window->ShowModal();
  if (SoftVersion* left = window.get()) left->DestroyWindow();
}

}  // namespace mousecfg
