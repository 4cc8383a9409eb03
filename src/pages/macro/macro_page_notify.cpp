// The macro page's notifications, clicks and the insert menu.
#include <any>
#include <array>

#include "pages/macro/macro_page.h"
#include "platform/dui/menu.h"
#include "platform/dui/option.h"
#include "platform/keyboard/key_codes.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

// Skin of the popup menu that OpenInsertMenu opens under the insert button.
constexpr const char* kInsertMenuSkin = "PopMacroInsert.xml";
// Delay in ms given to each step made from the insert menu. Clicking btn_Macro_Temp also writes it
// into the last row's delay text.
constexpr int kInsertedStepDelay = 10;
// HID usage that a keyboard step inserted from the menu starts with. OnInsertMenuItem gets the
// step's shown name by turning this usage into a scan code.
constexpr uint32_t kFirstKeyUsage = 4;

// The tree menus' items.
constexpr std::array<std::string_view, 7> kTreeMenuItems = {
    "group_rename", "GroupDelete",  "group_import", "group_export",
    "group_reset",  "marco_rename", "marco_delete",
};

// A notification with no sender gives an empty name, so the name checks below match nothing and
// only the type decides.
std::string SenderName(const TNotifyUI& msg) {
  return msg.pSender ? std::string(msg.pSender->GetName()) : std::string();
}

}  // namespace

void MacroPage::OnNotify(TNotifyUI& msg) {
  const std::string sender = SenderName(msg);
  const std::string& type = msg.sType;
  // Clicks are sent on before the recording check, so the record button still works while a
  // recording runs.
  if (type == notify::kClick) {
    OnClick(sender, msg.pSender);
    return;
  }
  // Every other notification is dropped during a recording, so tree, menu, edit and popup events
  // cannot change the macro being filled.
  if (recording) return;
  if (type == notify::kItemRClick) {
    auto* node = dynamic_cast<CTreeNodeUI*>(msg.pSender);
    // Only nodes of this page's tree open a menu. The mouse point comes in client coordinates and
    // is turned into screen ones for the menu.
    if (node && node->GetTreeView() == Tree() && window_)
      OpenNodeMenu(node, window_->ClientToScreen(msg.ptMouse));
  } else if (type == kMenuClickNotification) {
    OnMenuCommand(msg);
  } else if (type == notify::kItemSelect) {
    // Choosing another node while the rename edit is open closes the edit, and CloseRenameEdit
    // stores nothing.
    if (CControlUI* edit = Find(kRenameEditName); edit && edit->IsEnabled()) CloseRenameEdit();
    OnTreeSelect(sender);
  } else if (type == notify::kSelectChanged && sender.empty()) {
    SelectRowOf(msg.pSender);
  } else if (type == notify::kKillFocus) {
    OnEditFinished(sender);
  } else if (type == notify::kTextChanged) {
    // Any text change, from whichever edit, normalises the repeat-count edit again.
    NormaliseRepeatCount();
  } else if (type == notify::kReturn) {
    // Return stores the count and then moves the focus to btn_Macro_Temp, away from the edit.
    if (sender == kRepeatCountEditName && msg.pSender->IsFocused()) {
      OnEditFinished(kRepeatCountEditName);
      if (CControlUI* temp = Find("btn_Macro_Temp")) temp->SetFocus();
    } else if (sender == kRenameEditName) {
      CommitRename(RenameEnd::kReturn);
    }
  } else if (type == kStepPopupClosedNotification) {
    OnStepPopupClosed(msg);
  } else if (type == kRenameOpenNotification) {
    // The payload is the menu item name that RunTreeMenuCommand sent. A payload of any other type
    // is ignored.
    if (const auto* item = std::any_cast<std::string>(&msg.payload)) OpenRenameEdit(*item);
  }
}

// The sender is only needed by the modify buttons inside step rows. Every other branch goes by
// name alone.
void MacroPage::OnClick(std::string_view name, CControlUI* sender) {
  if (name == "btn_Macro_Temp") {
    CListUI* steps = StepList();
    // Needs at least two rows. Only the last row's shown text changes, for example to "10 ms", and
    // the stored macro is not touched.
    if (steps && steps->GetCount() >= 2) {
      CControlUI* last = steps->GetItemAt(steps->GetCount() - 1);
      if (CControlUI* delay = manager_->FindSubControlByName(last, "delay"))
        delay->SetText(std::to_string(kInsertedStepDelay) + " ms");
    }
  } else if (name == kRecordButtonName) {
    ToggleRecording();
  } else if (name == "opt_Macro_AddMacGroup") {
    if (AddNewGroup()) AddNewMacro();
  } else if (name == "opt_Macro_AddNewMac") {
    AddNewMacro();
  } else if (name == kOptCycleUntilRelease || name == kOptCycleUntilClick || name == kOptCycleTimes) {
    OnLoopOptionClick(name);
  } else if (name == "modify") {
    OnModifyClick(sender);
  } else if (name == "btn_Macro_InsertKey") {
    // Inserting needs a chosen macro that is still within the device budget. Otherwise a warning
    // is shown instead of the menu.
    if (selectedMacro_ < 0)
      MessageBox(texts.selWarn);
    else if (MacroExceedsDeviceBudget(store_.CurrentMacro().body))
      MessageBox(texts.exceed);
    else
      OpenInsertMenu();
  } else if (name == "opt_InsertBefor") {
    // OnStepPopupClosed adds kInsertBefore (0) or kInsertAfter (1) to the chosen row, so with row
    // 3 chosen the new step lands at 3 or 4.
    insertMode = kInsertBefore;
  } else if (name == "opt_InsertAfter") {
    insertMode = kInsertAfter;
  } else if (name == "btn_Macro_Delete") {
    DeleteSelectedStep();
  }
}

// The payload holds the item name as a string. Names in kTreeMenuItems go to the tree commands,
// and any other name is tried as an insert-menu item.
void MacroPage::OnMenuCommand(TNotifyUI& msg) {
  const auto* item = std::any_cast<std::string>(&msg.payload);
  if (!item) return;
  if (std::find(kTreeMenuItems.begin(), kTreeMenuItems.end(), *item) != kTreeMenuItems.end())
    RunTreeMenuCommand(msg, *item);
  else
    OnInsertMenuItem(*item);
}

// Runs on kill focus and on Return. Leaving the rename edit commits with kLeave, which keeps the
// edit open when the text is blank.
void MacroPage::OnEditFinished(std::string_view name) {
  if (name == kRepeatCountEditName)
    StoreRepeatCount();
  else if (name == kRenameEditName)
    CommitRename(RenameEnd::kLeave);
}

// Opens below the insert button; the option of the insert mode is chosen (with its notification).
void MacroPage::OpenInsertMenu() {
  CControlUI* button = Find("btn_Macro_InsertKey");
  if (!button || !window_) return;
  const RECT rect = button->GetPos();
  // The menu window is made with new and is not deleted here.
  auto* menu = new CMenuWnd;
  // Anchored at the button's bottom-left corner, turned into screen coordinates.
  menu->Init(nullptr, kInsertMenuSkin, window_->ClientToScreen({rect.left, rect.bottom}), manager_);
  // Any mode other than before, such as kChangeStep, becomes after, so one of the two options is
  // always checked.
  if (insertMode != kInsertBefore) insertMode = kInsertAfter;
  const char* option = insertMode == kInsertBefore ? "opt_InsertBefor" : "opt_InsertAfter";
  if (auto* control = dynamic_cast<COptionUI*>(manager_->FindSubControlByName(menu->GetMenuUI(), option)))
    control->Selected(true);
}

// Builds a default step for the chosen item and opens the popup on it. Unknown items open nothing.
void MacroPage::OnInsertMenuItem(std::string_view item) {
  MacroStepEntry step;
  step.delay = kInsertedStepDelay;
  if (item == "menu_Macro_InsertMouse") {
    step.code = MacroStepCode::StepLeftButton;
    step.state = MacroStepState::KeyDown;
  } else if (item == "menu_Macro_InsertKB") {
    step.code = static_cast<int>(kFirstKeyUsage);
    step.state = MacroStepState::KeyDown;
    step.text = ScanCodeToKeyName(HidUsageToScanCode(kFirstKeyUsage));
  } else if (item == "menu_Macro_InsertXY") {
    step.code = MacroStepCode::StepMove;
    step.state = MacroStepState::MoveLeftDown;
    step.text = "[←]:0,[↓]:1";
  } else {
    return;
  }
  openStepPopup(step, insertMode);
}

// The clicked button's row is selected first. The entries are then rebuilt from the store, so the
// row index matches its entry.
void MacroPage::OnModifyClick(CControlUI* sender) {
  CListUI* steps = StepList();
  if (!steps || !sender) return;
  SelectRowOf(sender);
  RebuildStepEntries();
  const int row = steps->GetCurSel();
  // The selection can still be -1, or lie past the entries, when the button was not inside a step
  // row.
  if (row < 0 || row >= static_cast<int>(stepEntries.size())) return;
  openStepPopup(stepEntries[static_cast<size_t>(row)], kChangeStep);
}

// The step row holding control (two levels up) becomes the chosen row.
void MacroPage::SelectRowOf(CControlUI* control) {
  CControlUI* layout = control ? control->GetParent() : nullptr;
  CControlUI* row = layout ? layout->GetParent() : nullptr;
  if (auto* item = dynamic_cast<IListItemUI*>(row)) item->Select();
}

}  // namespace mousecfg
