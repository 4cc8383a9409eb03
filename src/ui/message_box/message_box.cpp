/*
 * Builds the skinned message box in its two forms. OpenCentred creates a CMsgWnd under the owner's
 * window, centres it and sets its title and text. OpenMessageBox adds both button captions to a
 * popup tool window, and ShowMessageBox runs that box modally. ShowMessageBoxModeless makes a
 * visible overlapped box with only the cancel caption and returns it already shown. Each path
 * stops and returns null or 0, before touching the box, when it cannot be created.
 */
#include "ui/message_box/message_box.h"

namespace mousecfg {

namespace {

// A null owner becomes kNoWindow, so the box is created without an owner window.
WindowHandle HandleOf(const CWindowWnd* window) { return window ? window->GetHWND() : kNoWindow; }

// A centred box of that skin with title and text set.
CMsgWnd* OpenCentred(CWindowWnd* owner, MessageBoxSkin skin, std::uint32_t style, std::uint32_t exStyle,
                     const std::string& title, const std::string& text) {
  // Kind and quitOnConfirm keep their Setup defaults here, so these helpers never make a
  // device-state or quitting box.
  CMsgWnd* box = CMsgWnd::Open(HandleOf(owner), {.skin = skin}, style, exStyle);
  if (!box) return nullptr;
  box->CenterWindow();
  box->SetTitle(title);
  box->SetMessageText(text);
  return box;
}

}  // namespace

CMsgWnd* OpenMessageBox(CWindowWnd* owner, const std::string& title, const std::string& text,
                        MessageBoxSkin skin, const std::string& confirmText, const std::string& cancelText) {
  CMsgWnd* box = OpenCentred(owner, skin, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, title, text);
  if (!box) return nullptr;
  box->SetControlText("confirm_btn", confirmText);
  box->SetControlText("cancel_btn", cancelText);
  return box;
}

UINT ShowMessageBox(CWindowWnd* owner, const std::string& title, const std::string& text, MessageBoxSkin skin,
                    const std::string& confirmText, const std::string& cancelText) {
  CMsgWnd* box = OpenMessageBox(owner, title, text, skin, confirmText, cancelText);
  // Without a box this answers 0, the same value a box closed by its cancel button gives.
  return box ? box->ShowModal() : 0;
}

CMsgWnd* ShowMessageBoxModeless(CWindowWnd* owner, const std::string& title, const std::string& text, int,
                                const std::string& buttonText) {
  // The int argument is not used; this form always uses the plain Msg2 skin.
  CMsgWnd* box = OpenCentred(owner, MessageBoxSkin::Msg2, WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, title, text);
  if (!box) return nullptr;
  box->SetControlText("cancel_btn", buttonText);
  box->ShowWindow(true, true);
  return box;
}

}  // namespace mousecfg
