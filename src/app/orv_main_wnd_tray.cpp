// The main window in the notification area: the tray icon and its menu, the close button with its
// prompt and remembered choice, the device-state box's close button, and bringing the window back.
#include <string>

#include "app/orv_main_wnd.h"
#include "config/settings/set_ini.h"
#include "platform/debug/debug_output.h"
#include "platform/ini/ini.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr const char* kTrayMenuSkin = "tray_menu.xml";
// The tray menu opens this far above the cursor.
constexpr int kTrayMenuLift = 50;
// WM_SetCloseConfig's "this half stays as it is".
constexpr LPARAM kUnchanged = -1;

}  // namespace

void COrvMainWnd::RecreateTrayIcon() {
  trayIcon.DeleteTrayIcon();
  trayIcon.CreateTrayIcon(GetHWND(), kMainWindowIcon, windowTitle);
  // The menu's labels are control-text ids: the language's texts, as the skinned menu shows them.
  std::vector<TrayMenuItem> items = ReadMenuItems(kTrayMenuSkin);
  for (TrayMenuItem& item : items)
    if (const std::string* text = FirstLanguageText(commonTexts, item.text)) item.text = *text;
  trayIcon.SetMenuItems(std::move(items));
}

bool COrvMainWnd::HandleTrayMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TrayNotify:
      OnTrayNotify(lParam);
      return true;
    case WM_SetCloseConfig:
      OnSetCloseConfig(wParam, lParam);
      return true;
    case WM_CloseConfirmed:
      OnCloseConfirmed();
      return true;
    case WM_ClosePromptClosed:
      OnClosePromptClosed(wParam);
      return true;
    case WM_MessageBoxClosed:
      OnMessageBoxClosed();
      return true;
    default:
      return false;
  }
}

void COrvMainWnd::OnCloseButton() {
  if (CMsgWnd* box = keptMessageBox.get()) box->Close();
  keptMessageBox.reset();
  if (Remind != 0 && OpenClosePrompt()) return;
  if (CloseOption != 0)
    ExitApplication();
  else
    HideToTray();
}

bool COrvMainWnd::OpenClosePrompt() {
  DropClosePrompt();
  closePrompt = std::make_unique<CCloseWnd>();
  closePrompt->SetCloseOption(CloseOption);
  closePrompt->SetRemind(Remind);
  closePrompt->SetLanguageId(LanguageId);
  SetVisible("tranWnd_setting", true);
  if (closePrompt->Create(GetHWND(), kClosePromptTitle, WS_POPUP | WS_VISIBLE, 0) == kNoWindow) {
    // Without the prompt the close button still does what was chosen last.
    DebugOutput("close prompt not shown: its skin cannot be built");
    SetVisible("tranWnd_setting", false);
    closePrompt.reset();
    return false;
  }
  closePrompt->CenterWindow();
  closePrompt->ShowModal();
  return true;
}

// The prompt's own closing message then names a prompt no longer held, and is ignored.
void COrvMainWnd::DropClosePrompt() {
  if (!closePrompt) return;
  if (closePrompt->IsWindow()) closePrompt->SendMessage(WM_CLOSE, 0);
  closePrompt.reset();
}

void COrvMainWnd::OnSetCloseConfig(WPARAM wParam, LPARAM lParam) {
  const auto choice = static_cast<LPARAM>(wParam);
  if (lParam == kUnchanged) {
    CloseOption = static_cast<int>(choice);
    IniWriteString(setIniPath, set_ini::kCloseConfig, set_ini::kCloseOption, std::to_string(CloseOption));
  } else if (choice == kUnchanged) {
    Remind = static_cast<int>(lParam);
    IniWriteString(setIniPath, set_ini::kCloseConfig, set_ini::kRemind, std::to_string(Remind));
  }
}

void COrvMainWnd::OnCloseConfirmed() {
  if (CloseOption != 0)
    ExitApplication();
  else
    HideToTray();
}

// Only the prompt held now is let go: an earlier one's message arrives after it was replaced.
void COrvMainWnd::OnClosePromptClosed(WPARAM prompt) {
  if (!closePrompt || static_cast<WindowHandle>(prompt) != closePrompt->GetHWND()) return;
  if (CControlUI* overlay = FindControl("tranWnd_setting"); overlay && overlay->IsVisible())
    overlay->SetVisible(false);
  closePrompt.reset();
}

void COrvMainWnd::OnMessageBoxClosed() {
  if (CMsgWnd* box = keptMessageBox.get()) box->Close();
  keptMessageBox.reset();
  HideToTray();
}

void COrvMainWnd::OnTrayNotify(LPARAM mouseMessage) {
  if (mouseMessage == WM_RBUTTONUP)
    OpenTrayMenu();
  else if (mouseMessage == WM_LBUTTONDBLCLK)
    RestoreFromTray(TrayRestore::kDoubleClick);
}

void COrvMainWnd::OpenTrayMenu() {
  if (CMenuWnd* previous = trayMenu.get()) previous->Close();
  trayMenu.reset();
  const POINT cursor = Loop()->GetCursorPos();
  auto* menu = new CMenuWnd;
  menu->Init(nullptr, kTrayMenuSkin, {cursor.x, cursor.y - kTrayMenuLift}, &m_PaintManager);
  if (!menu->IsWindow()) {
    delete menu;  // never became a window, so it cannot delete itself
    return;
  }
  menu->ResizeMenu();
  trayMenu = WindowRef<CMenuWnd>(menu);
}

// From the tray menu the window comes back after a fresh status read and keeps its place in the
// z-order; a double click on the icon raises it and the device-state box over it.
void COrvMainWnd::RestoreFromTray(TrayRestore how) {
  HiddenToTray = false;
  if (link_.OnBluetooth()) {
    SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    return;
  }
  const bool fromMenu = how == TrayRestore::kMenuShow;
  SelectActiveDeviceSlot(fromMenu ? StatusPollAfter::kFullCheck : StatusPollAfter::kNone);
  RefreshLinkStateUi(LinkSync::kNone);
  SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  if (!fromMenu) {
    BringToTop();
    if (CMsgWnd* box = keptMessageBox.get()) box->BringToTop();
  }
  RestoreApplyProgressWindow();
}

// A device write that was running while the window was away shows its progress again.
void COrvMainWnd::RestoreApplyProgressWindow() {
  const CControlUI* overlay = FindControl("tranWnd");
  if (!overlay || !overlay->IsVisible()) return;
  const WindowHandle handle = WindowRegistry::FindWindow(std::nullopt, kApplyProgressTitle);
  auto* progress = dynamic_cast<WindowImplBase*>(WindowRegistry::Lookup(handle));
  if (!progress) return;
  progress->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  for (const char* name : {"ring", "text_apply"})
    if (CControlUI* control = progress->GetPaintManager().FindControl(name)) control->SetVisible(true);
}

}  // namespace mousecfg
