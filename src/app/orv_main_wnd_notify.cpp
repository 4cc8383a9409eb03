// The main window's notifications: each goes to the page shown first, then the main window
// handles its own controls (the page buttons, the device button, minimise and close, the skin
// toggle, the settings and version buttons).
#include "app/orv_main_wnd.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/option.h"
#include "ui/setting/setting_wnd.h"

namespace mousecfg {

// A selected btn_Mac option is what tells ReceiverOf that the macro page is shown. A missing or
// non-option btn_Mac counts as not selected. At most one page gets the message, and the receiver
// is returned so the caller knows which page took it.
NotifyReceiver COrvMainWnd::RouteNotify(TNotifyUI& msg) {
  const auto* macroButton = dynamic_cast<COptionUI*>(FindControl("btn_Mac"));
  const NotifyReceiver receiver = ReceiverOf(macroButton && macroButton->IsSelected(), msg);
  if (receiver == NotifyReceiver::kMousePage) mousePage_->Notify(msg);
  if (receiver == NotifyReceiver::kMacroPage) macroPage_.OnNotify(msg);
  return receiver;
}

// Settings, close and minimise return false without acting while the mouse page's keysOnlyWrite is
// set. Every other case, kNone included, returns true.
bool COrvMainWnd::OnMainControlClick(CControlUI& sender) {
  const MainControl control = MainControlOf(sender.GetName());
  const bool refusedWhileKeysWrite = control == MainControl::kSettings || control == MainControl::kClose ||
                                     control == MainControl::kMinimise;
  if (refusedWhileKeysWrite && mousePage_->keysOnlyWrite) return false;
  switch (control) {
    case MainControl::kSettings:
      OpenSettings();
      break;
    case MainControl::kSkinToggle:
      ToggleSkin(sender);
      break;
    case MainControl::kClose:
      OnCloseButton();
      break;
    case MainControl::kMinimise:
      Minimise();
      break;
    case MainControl::kDeviceButton:
      OnDeviceButton();
      break;
    case MainControl::kMacroPage:
      OnMacroPageButton();
      break;
    case MainControl::kMousePage:
      OnMousePageButton();
      break;
    case MainControl::kVersion:
      OpenVersionWindow();
      break;
    case MainControl::kNone:
      break;
  }
  return true;
}

// The window deletes itself once destroyed; it tells the main window when it closes
// (WM_SettingClosed).
void COrvMainWnd::OpenSettings() {
  // The overlay is shown before the window exists and hidden again if creating the window fails.
  SetVisible("tranWnd_setting", true);
  auto* setting =
      new Setting({link_, mousePage_->deviceBusy, mousePage_->profileSwitchPending, folder_, programFile_});
  setting->languageTexts = commonTexts;
  setting->chipIndex = mousePage_->config.record.chipIndex;
  setting->closeOption = CloseOption;
  setting->remind = Remind;
  // A window that was never created is deleted here.
  if (setting->Create(GetHWND(), "setting", kMainWindowStyle, 0) == kNoWindow) {
    delete setting;
    SetVisible("tranWnd_setting", false);
    return;
  }
  setting->redPointFlag = redPointFlag;
  setting->CenterWindow();
  setting->ShowModal();
}

void COrvMainWnd::Minimise() {
  // The kept message box is closed before minimising, and the window's rectangle is saved first.
  if (CMsgWnd* box = keptMessageBox.get()) box->Close();
  keptMessageBox.reset();
  savedWindowRect = GetWindowRect();
  SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
}

void COrvMainWnd::UseHandlesOf(int slot) {
  // Nothing happens when the slot's record is not open, and the link keeps its current handles.
  if (!IsRecordOpen(slot)) return;
  const DeviceRecord& record = *RecordOf(slot);
  link_.UseRecordHandles(record.HidRead, record.HidWrite);
}

void COrvMainWnd::OnDeviceButton() {
  const DeviceRecord* record = RecordOf(DeviceSlot);
  if (!record) return;
  // Only a mouse-type device shows, selects and names the mouse page's button and makes it the
  // last page. The link's handles and the device selection follow for every device type.
  if (record->DevType == kDevTypeMouse) {
    SetVisible("btn_Null", true);
    SelectOption("btn_Null");
    if (CControlUI* mousePage = FindControl("btn_Null")) mousePage->SetToolTip(record->UITextName);
    lastPageButton = "btn_Null";
  }
  UseHandlesOf(DeviceSlot);
  SelectDevice(DeviceSlot, kClickDevice);
}

// Leaving the mouse page saves it; its save wrote the macros' bindings too.
void COrvMainWnd::OnMacroPageButton() {
  // Key capture ends before the page changes.
  mousePage_->EndKeyCapture();
  // With one page shown at a time, the two page buttons swap visibility.
  if (mousePage_->onlyOnePageVersion != 0) {
    SetVisible("btn_Mac", false);
    SetVisible("btn_Null", true);
  }
  // Saving happens only when the mouse page is the one being left, which then clears the macro
  // edit mark.
  if (lastPageButton == "btn_Null") {
    mousePage_->SaveAll();
    macroPage_.boundMacroEdited = false;
  }
  MousePageActive = false;
  lastPageButton = "btn_Mac";
}

void COrvMainWnd::OnMousePageButton() {
  lastPageButton = "btn_Null";
  MousePageActive = true;
  UseHandlesOf(DeviceSlot);
  SelectDevice(DeviceSlot, kClickOption);
  if (mousePage_->onlyOnePageVersion != 0) {
    SetVisible("btn_Mac", true);
    SetVisible("btn_Null", false);
  }
  // The key chosen before leaving is shown as selected again.
  if (CControlUI* key = mousePage_->selectedKeyControl)
    mousePage_->ShowKeySelection(*key, std::string(key->GetName()));
}

}  // namespace mousecfg
