#pragma once
// The two ways every part of the program shows the skinned message box: modally, returning what the
// user chose, and modelessly, returning at once. Empty texts keep the skin's own. UI thread.
#include <string>

#include "ui/message_box/msg_wnd.h"

namespace mousecfg {

// The modal box with its texts set and centred over its owner (a popup tool window), not yet
// shown. Null when its skin cannot be built.
CMsgWnd* OpenMessageBox(CWindowWnd* owner, const std::string& title, const std::string& text,
                        MessageBoxSkin skin, const std::string& confirmText, const std::string& cancelText);

// Runs the box of OpenMessageBox modally: 1 when the user confirmed, 0 when the box was cancelled or
// closed (or could not be built).
UINT ShowMessageBox(CWindowWnd* owner, const std::string& title, const std::string& text, MessageBoxSkin skin,
                    const std::string& confirmText, const std::string& cancelText);

// A plain box, centred, shown and focused, with buttonText on "cancel_btn"; it stays until one of
// its buttons is clicked. Returns it at once (null when its skin cannot be built).
CMsgWnd* ShowMessageBoxModeless(CWindowWnd* owner, const std::string& title, const std::string& text,
                                int ignored, const std::string& buttonText);

}  // namespace mousecfg
