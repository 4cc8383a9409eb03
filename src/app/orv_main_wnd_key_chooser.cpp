// The main window's part in the key-function chooser: opening it at start-up on a page that
// always shows it, the keys its capture sends, and closing its lists and its panel when the user
// presses elsewhere.
#include <algorithm>
#include <array>

#include "app/orv_main_wnd.h"
#include "pages/mouse/key_chooser_controls.h"
#include "pages/mouse/key_page_view.h"
#include "pages/mouse/option_groups.h"
#include "platform/dui/option.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr std::string_view kChooserRecordKey = "WM_RecordKey";
// The scroll bars of the two drop lists name these virtual windows, so a press on them is a press
// on the list.
constexpr std::array<std::string_view, 2> kDropListWindows = {"macrogrp_list_wnd", "macro_list_wnd"};
constexpr std::array<std::string_view, 4> kDropListControls = {kGroupList, kMacroList, kMacroItem,
                                                               kGroupItem};
constexpr int kKeysWithMarks = 13;

template <size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void COrvMainWnd::OpenKeyChooserAtStart() {
  if (mousePage_->onlyOnePageVersion != 0) {
    mousePage_->OpenKeyChooser();
    SetVisible("btn_Null", false);
  } else {
    SetVisible("btn_Null", true);
  }
}

// A key the chooser's capture took, for its record field.
void COrvMainWnd::OnRecordKey(WPARAM scanCode) {
  TNotifyUI msg;
  msg.sType = kChooserRecordKey;
  msg.wParam = scanCode;
  RouteNotify(msg);
}

void COrvMainWnd::OnPressWithKeyChooser(LPARAM lParam) {
  const POINT pt{PointParamX(lParam), PointParamY(lParam)};
  CControlUI* control = m_PaintManager.FindControl(pt);
  CControlUI* panel = FindControl(kKeySelPanel);
  if (!control || !panel || !panel->IsVisible()) return;
  const std::string_view virtualWnd =
      control->GetClass() == "ScrollBarUI" ? std::string_view(control->GetVirtualWnd()) : std::string_view();
  if (!OneOf(virtualWnd, kDropListWindows) && !OneOf(control->GetName(), kDropListControls)) {
    for (const char* list : {kGroupList, kMacroList}) {
      if (CControlUI* drop = FindControl(list); drop && drop->IsVisible()) drop->SetVisible(false);
    }
  }
  // A press on the page's background away from the chooser closes it.
  const std::string_view cls = control->GetClass();
  if ((cls != "VerticalLayoutUI" && cls != "HorizontalLayoutUI") || panel->GetPos().Contains(pt) ||
      control == panel)
    return;
  const bool mayClose = mousePage_->onlyOnePageVersion == 0 && !keptMessageBox.get();
  if (mayClose) {
    mousePage_->EndKeyCapture();
    panel->SetVisible(false);
  }
  for (int key = 0; key < kKeysWithMarks; ++key) {
    for (const std::string& name : {kKeyMarkPrefix + std::to_string(key), KeyButtonName(key)}) {
      auto* button = dynamic_cast<COptionUI*>(FindControl(name));
      if (button && button->IsVisible() && !panel->IsVisible()) button->Selected(false, false);
    }
  }
  if (mayClose) SetVisible(kKeyHidPanel, true);
}

// The chooser's warning waits for the user's next click in it after the window was activated by
// a press on the mouse page.
void COrvMainWnd::OnMouseActivateWithKeyChooser() {
  if (GetSelectedOptionIndex(m_PaintManager, "navigation_bar") == 0 && MousePageActive &&
      mousePage_->keySelPopup)
    mousePage_->keySelPopup->DisarmWarning();
}

}  // namespace mousecfg
