#pragma once
// The notification-area icon, as state: whether it exists, its icon and tooltip, and the window
// that receives its events. Events (from a desktop integration, or from a test) arrive as the
// callback message with wParam = icon id and lParam = the mouse message (WM_RBUTTONUP, ...).
#include <string>

#include "platform/dui/window_messages.h"

namespace mousecfg {

inline constexpr UINT kTrayIconMessage = WM_USER + 1;

class CTrayIcon {
 public:
  void CreateTrayIcon(WindowHandle receiver, UINT iconId, std::string toolTip = {},
                      UINT message = kTrayIconMessage);
  void DeleteTrayIcon();
  bool IsCreated() const { return created_; }
  void SetTooltipText(std::string text) { toolTip_ = std::move(text); }
  const std::string& GetTooltipText() const { return toolTip_; }
  UINT GetIconId() const { return iconId_; }
  // Posts the callback message to the receiver; false when there is no icon.
  bool InjectEvent(UINT mouseMessage) const;

 private:
  bool created_ = false;
  WindowHandle receiver_ = kNoWindow;
  UINT iconId_ = 0;
  UINT message_ = kTrayIconMessage;
  std::string toolTip_;
};

}  // namespace mousecfg
