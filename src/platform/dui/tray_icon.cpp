#include "platform/dui/tray_icon.h"

#include "platform/dui/container.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/label.h"
#include "platform/dui/menu.h"
#include "platform/dui/message_loop.h"
#include "platform/dui/paint_manager.h"

namespace mousecfg {

void CTrayIcon::CreateTrayIcon(WindowHandle receiver, UINT iconId, std::string toolTip, UINT message) {
  if (created_) DeleteTrayIcon();
  state_.receiver = receiver;
  state_.iconId = iconId;
  state_.toolTip = std::move(toolTip);
  state_.message = message ? message : kTrayIconMessage;
  created_ = true;
  if (presenter_) presenter_->ShowIcon(state_);
}

void CTrayIcon::DeleteTrayIcon() {
  if (created_ && presenter_) presenter_->RemoveIcon();
  created_ = false;
  state_.receiver = kNoWindow;
}

void CTrayIcon::SetTooltipText(std::string text) {
  state_.toolTip = std::move(text);
  Changed();
}

void CTrayIcon::SetMenuItems(std::vector<TrayMenuItem> items) {
  state_.menuItems = std::move(items);
  Changed();
}

void CTrayIcon::Changed() {
  if (created_ && presenter_) presenter_->UpdateIcon(state_);
}

bool CTrayIcon::InjectEvent(UINT mouseMessage) const {
  return created_ &&
         PostMessage(state_.receiver, state_.message, state_.iconId, static_cast<LPARAM>(mouseMessage));
}

namespace {

class MenuTags : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(std::string_view className) override { return CreateMenuControl(className); }
};

const CLabelUI* FirstLabel(CControlUI& control) {
  auto* container = dynamic_cast<CContainerUI*>(&control);
  if (!container) return nullptr;
  for (int i = 0; i < container->GetCount(); ++i) {
    CControlUI* child = container->GetItemAt(i);
    if (auto* label = dynamic_cast<const CLabelUI*>(child)) return label;
    if (const CLabelUI* inner = FirstLabel(*child)) return inner;
  }
  return nullptr;
}

void CollectMenuItems(CControlUI& control, std::vector<TrayMenuItem>& items) {
  if (dynamic_cast<CMenuElementUI*>(&control)) {
    const CLabelUI* label = FirstLabel(control);
    items.push_back({std::string(control.GetName()), label ? label->GetText() : control.GetText()});
    return;
  }
  if (auto* container = dynamic_cast<CContainerUI*>(&control))
    for (int i = 0; i < container->GetCount(); ++i) CollectMenuItems(*container->GetItemAt(i), items);
}

}  // namespace

std::vector<TrayMenuItem> ReadMenuItems(std::string_view skinFile) {
  CPaintManagerUI manager;
  CContainerUI holder;  // every top-level element of the file lands in it
  MenuTags tags;
  CDialogBuilder().Create(skinFile, &tags, &manager, &holder);
  std::vector<TrayMenuItem> items;
  CollectMenuItems(holder, items);
  return items;
}

}  // namespace mousecfg
