#pragma once
// The program's skinned message box: a title, a message text and up to two buttons, in one of three
// skins ("msg2.xml" plain, "msg.xml", "msg3.xml" for the device state). It lives on the heap and
// deletes itself when its window is destroyed, so whoever keeps one holds a WindowRef<CMsgWnd>.
// Made, shown and clicked on the UI thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialogs/dialogs.h"
#include "platform/dui/window_impl_base.h"

namespace mousecfg {

// What a device-state box (skin "msg3.xml") tells; confirming a no-device box ends the program.
enum class DeviceMessageKind : std::int32_t { kNone = 0, kNoDevice = 1, kWirelessUnconnected = 2 };

class CMsgWnd : public WindowImplBase {
 public:
  struct Setup {
    MessageBoxSkin skin = MessageBoxSkin::Msg2;
    DeviceMessageKind kind = DeviceMessageKind::kNone;
    bool quitOnConfirm = false;  // confirming the box ends the program
  };

  // A new box window (class "MsgWnd", title "msgwnd") owned by owner, not yet centred or shown.
  // Null when its skin cannot be built.
  static CMsgWnd* Open(WindowHandle owner, const Setup& setup, std::uint32_t style, std::uint32_t exStyle);

  std::string GetWindowClassName() const override { return "MsgWnd"; }
  DeviceMessageKind Kind() const { return setup_.kind; }

  // The title shown in the box ("MessageTitle"), not the window's own title. An empty text, or a
  // skin without the control, changes nothing; so for the texts below.
  void SetTitle(std::string_view text);
  // Into "MessageText"; in a device-state box into the label of its kind, shown in place of the
  // other one (a box of no device kind changes nothing).
  void SetMessageText(std::string_view text);
  // The text of a named control of the skin (a button's caption).
  void SetControlText(std::string_view control, std::string_view text);

 protected:
  std::string GetSkinFile() const override;
  void InitWindow() override;
  // The close button closes the box with 0, but a device-state box only tells its owner
  // (WM_MessageBoxClosed), which closes it. "confirm_btn" (any case) closes with 1 and, for a
  // no-device box or one that quits on confirm, ends the program; "cancel_btn" closes with 0.
  void OnClick(TNotifyUI& msg) override;
  void OnFinalMessage(WindowHandle handle) override;

 private:
  explicit CMsgWnd(const Setup& setup) : setup_(setup) {}
  ~CMsgWnd() override = default;
  void ShowDeviceLabel(std::string_view shown, std::string_view hidden, std::string_view text);

  Setup setup_;
  CControlUI* closeButton_ = nullptr;
};

}  // namespace mousecfg
