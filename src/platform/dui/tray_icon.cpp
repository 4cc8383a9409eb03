#include "platform/dui/tray_icon.h"

#include "platform/dui/message_loop.h"

namespace mousecfg {

void CTrayIcon::CreateTrayIcon(WindowHandle receiver, UINT iconId, std::string toolTip, UINT message) {
  receiver_ = receiver;
  iconId_ = iconId;
  toolTip_ = std::move(toolTip);
  message_ = message ? message : kTrayIconMessage;
  created_ = true;
}

void CTrayIcon::DeleteTrayIcon() {
  created_ = false;
  receiver_ = kNoWindow;
}

bool CTrayIcon::InjectEvent(UINT mouseMessage) const {
  return created_ && PostMessage(receiver_, message_, iconId_, static_cast<LPARAM>(mouseMessage));
}

}  // namespace mousecfg
