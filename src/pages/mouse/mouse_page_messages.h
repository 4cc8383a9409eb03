#pragma once
// The main window's handling of the window messages that serve the mouse page: WM_DeviceWrite (a
// write run when no device operation runs and a device is connected), the six settings messages
// (the options of res/Set.ini into the record, their pending flag, then the write of their part)
// and the results of the key-function chooser and the colour picker, which reach the page as the
// notifications "PopSetValue" and "popcolor_ok". The main window passes its messages through it.
// UI thread.
#include "pages/mouse/mouse_page.h"

namespace mousecfg {

// Bit 7 of WM_DeviceWrite's wParam: a full synchronisation of the profile.
inline constexpr WPARAM kFullWriteBit = 0x80;

struct MousePageMessageContext {
  MousePage& page;
  CWindowWnd& window;  // the main window: receiver of the WM_DeviceWrite a settings message forwards
  bool connected;      // a device is connected
  const fs::path& setIniPath;
};

// True when the message was one of them and has been handled (the main window claims it); a popup
// result is one only with wParam 1.
bool HandleMousePageMessage(const MousePageMessageContext& context, UINT message, WPARAM wParam,
                            LPARAM lParam);

}  // namespace mousecfg
