// The key-function chooser: opening, what it shows, its notifications and clicks, the key capture.
#include "pages/mouse/mouse_key_sel_popup.h"

#include <array>

#include "device/image/key_action.h"
#include "device/transport/device_link.h"
#include "macro/store/macro_store.h"
#include "pages/mouse/key_chooser_controls.h"
#include "pages/mouse/key_page_view.h"
#include "pages/mouse/option_groups.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/layouts.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "platform/dui/paint_manager.h"
#include "platform/text/text.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

constexpr const char* kTabSwitch = "MouseKey_switch";
constexpr const char* kReportRateItem = "ItemValue10_ReportRate";
constexpr const char* kRecordConfirm = "BtnRecordConfirm";
constexpr const char* kSoftKeyboard = "PopSoftKB";
// A right Ctrl that the keyboard reports as a system key keeps its code as it is.
constexpr UINT kSystemRightCtrlScanCode = 0x21D;
// The on-screen keyboards we know, in the order they are tried.
constexpr std::array<const char*, 2> kSoftKeyboards = {"onboard", "florence"};

// Where a key names its number: "btn_MouseKey_Mark" + n stands for "btn_MouseKey_Click" + n.
constexpr size_t kMarkNumberOffset = 17;

}  // namespace

MouseKeySelPopup::MouseKeySelPopup(const DeviceLink& deviceLink, MessageBoxes& boxes,
                                   const ProgramStarter& startProgram)
    : deviceLink_(deviceLink), boxes_(boxes), startProgram_(startProgram) {}

// Removing the hook here keeps a capture from outliving the popup, since the capture's callback at
// 447 holds this object's pointer.
MouseKeySelPopup::~MouseKeySelPopup() { keyHook_.Remove(); }

void MouseKeySelPopup::Show(CControlUI* keyControl, MouseConfigRecord* record, MacroStore* macroStore,
                            CPaintManagerUI* paintManager, CWindowWnd* mainWindow, const std::string& tipText,
                            const std::string& onlyOneKeyText, const std::string& okText,
                            const std::string& cancelText, bool warningArmed) {
  keyControl_ = keyControl;
  record_ = record;
  macroStore_ = macroStore;
  paintManager_ = paintManager;
  mainWindow_ = mainWindow;
  tipText_ = tipText;
  onlyOneKeyText_ = onlyOneKeyText;
  okText_ = okText;
  cancelText_ = cancelText;
  warningArmed_ = warningArmed;
  // Captured keys are sent to this handle; without a main window it is kNoWindow.
  keySelTargetWindow_ = mainWindow ? mainWindow->GetHWND() : kNoWindow;
  // ConfirmRecordedKey takes a captured key only when this flag is set, so a recorded binding
  // shown from the record at opening is not taken as a new capture.
  keyRecordedThisOpening_ = false;
  // Without a paint manager the opening's state is stored but nothing is shown or selected.
  if (!paintManager_) return;

  // Over Bluetooth the mouse takes neither macros nor a report-rate key.
  const bool bluetooth = deviceLink_.OnBluetooth();
  if (CControlUI* item = Find(kReportRateItem)) item->SetVisible(!bluetooth);
  for (const char* button : {kGroupButton, kMacroButton}) {
    if (CControlUI* control = Find(button)) control->SetEnabled(!bluetooth);
  }

  // While ready_ is false, the item selections that the opening itself makes skip OnItemSelect
  // (see 314), so they are not checked against the left-button rule.
  ready_ = false;
  std::string grpGuid;
  std::string macGuid;
  openingCode_ = ReadKeyBinding(grpGuid, macGuid);
  // The previous key's group and macro texts and group selection are cleared first, so a key
  // without a macro does not show the previous key's macro.
  ClearMacroChoice();
  // The tab is selected before the binding is shown, so SelectKeyFunctionItem picks the item in
  // the list of the tab that is now showing.
  KeyFunctionTabIndex(openingCode_);
  ShowKeyBinding(openingCode_, grpGuid, macGuid);
  ready_ = true;
  // The key button keeps the check the page's highlight gave it.
}

CControlUI* MouseKeySelPopup::Find(std::string_view name) const {
  return paintManager_ && !name.empty() ? paintManager_->FindControl(name) : nullptr;
}

CListUI* MouseKeySelPopup::FindList(std::string_view name) const {
  return dynamic_cast<CListUI*>(Find(name));
}

std::string MouseKeySelPopup::KeyButtonNameOfControl() const {
  if (!keyControl_) return {};
  std::string name(keyControl_->GetName());
  // A name holding kKeyMarkPrefix keeps only what follows the 17 characters from the mark, e.g.
  // "btn_MouseKey_Mark3" becomes kKeyButtonPrefix + "3"; other names are used as they are.
  if (const size_t mark = name.find(kKeyMarkPrefix); mark != std::string::npos)
    name = kKeyButtonPrefix + name.substr(mark + kMarkNumberOffset);
  return name;
}

KeyEntry* MouseKeySelPopup::KeyEntryOfControl() const {
  if (!record_) return nullptr;
  const int map = record_->curporfile;
  // A current profile index outside the key maps gives no entry, so ReadKeyBinding returns 0 and
  // WriteBinding writes nothing.
  if (map < 0 || map >= static_cast<int>(record_->keyMaps.size())) return nullptr;
  KeyMap& keys = record_->keyMaps[static_cast<size_t>(map)];
  const auto entry = keys.find(KeyButtonNameOfControl());
  return entry == keys.end() ? nullptr : &entry->second;
}

KeyFunctionCode MouseKeySelPopup::ReadKeyBinding(std::string& grpGuid, std::string& macGuid) const {
  const KeyEntry* entry = KeyEntryOfControl();
  // The GUID arguments are left untouched here; they come back empty only because callers pass
  // fresh strings.
  if (!entry) return 0;
  grpGuid = entry->grpGuid;
  macGuid = entry->macGuid;
  return entry->functionCode;
}

void MouseKeySelPopup::KeyFunctionTabIndex(KeyFunctionCode code) {
  if (!paintManager_) return;
  const int tab = KeyFunctionTab(code);
  if (COptionUI* option = OptionInGroup(*paintManager_, kChooserTabGroup, tab)) option->Selected(true);
  if (auto* tabs = dynamic_cast<CTabLayoutUI*>(Find(kTabSwitch))) tabs->SelectItem(tab);
}

void MouseKeySelPopup::ShowKeyBinding(KeyFunctionCode code, const std::string& grpGuid,
                                      const std::string& macGuid) {
  // The bound group and macro start at -1 and are set only by ShowMacroBinding when the GUIDs are
  // found, so a key whose macro is gone shows no macro.
  macroBound_ = code >= kFirstUserMacroCode;
  boundGroup_ = -1;
  boundMacro_ = -1;
  // The recorded-key range is tested before the macro range; subtracting kRecordedKeyCodeBase
  // reverses the code ConfirmRecordedKey writes (base + usage), and the scan code and name are
  // rebuilt from that usage.
  if (code >= kFirstRecordedKeyCode) {
    recorded_.usage = static_cast<uint32_t>(code - kRecordedKeyCodeBase);
    recorded_.scanCode = HidUsageToScanCode(recorded_.usage);
    recorded_.name = ScanCodeToKeyName(recorded_.scanCode);
    if (CControlUI* field = Find(kRecordKeyField)) field->SetText(recorded_.name);
  } else if (macroBound_) {
    ShowMacroBinding(grpGuid, macGuid);
  } else {
    SelectKeyFunctionItem(code);
  }
}

void MouseKeySelPopup::SelectKeyFunctionItem(KeyFunctionCode code) {
  // Negative codes, macro codes and a missing record are ignored.
  if (code < 0 || code >= kFirstUserMacroCode || !record_) return;
  CListUI* list = FindList(FunctionListOfTab(KeyFunctionTab(code)));
  if (!list) return;
  const std::string itemName = record_->GetKeyFunctionListText(code);
  // Items are matched by name against the record's list text; when no item matches, the list keeps
  // its current selection.
  for (int i = 0; i < list->GetCount(); ++i) {
    if (list->GetItemAt(i)->GetName() == itemName) {
      list->SelectItem(i, false, false);
      return;
    }
  }
}

void MouseKeySelPopup::ClearMacroChoice() {
  // Only the texts and the group list's selection are cleared; with no group selected, the macro
  // tab's choice in BuildKeySelection fails ValidMacro until a group is picked again.
  for (const char* button : {kGroupButton, kMacroButton}) {
    if (CControlUI* control = Find(button)) control->SetText("");
  }
  if (CListUI* groups = FindList(kGroupList)) groups->SelectItem(-1, false, false);
}

void MouseKeySelPopup::OnMouseKeySelNotify(TNotifyUI& msg) {
  // A notification without a sender is handled with an empty name.
  const std::string name(msg.pSender ? msg.pSender->GetName() : std::string_view());
  const std::string_view type = msg.sType;
  if (type == notify::kClick) {
    // A click arms the warning, so the refusal it may cause shows the box once
    // (RevertRefusedChange disarms it).
    warningArmed_ = true;
    OnMouseKeySelClick(name);
  } else if (type == kChooserKeyNotification) {
    OnRecordKey(static_cast<uint32_t>(msg.wParam));
  } else if (type == notify::kItemClick && name != kGroupButton) {
    if (name == kGroupItem) {
      OnGroupItemClick();
    } else if (BuildKeySelection()) {
      PostChosen();
    }
  } else if (type == notify::kDropDown) {
    DebugOutput("dropdown");
  } else if (type == notify::kItemSelect) {
    // Selections made during an opening do not reach the left-button check.
    if (ready_) OnItemSelect();
  } else if (type == notify::kSelectChanged) {
    OnSelectChanged(name);
  }
}

void MouseKeySelPopup::OnItemSelect() {
  // ChangeRefused looks at the record's current binding, so any item selection on the key holding
  // the map's last left button is put back.
  if (ChangeRefused()) {
    RevertRefusedChange();
  } else {
    warningArmed_ = true;
  }
}

// Another control's selection ends the capture first; only then may the left-button rule put
// the choice back.
void MouseKeySelPopup::OnSelectChanged(const std::string& name) {
  const bool field = name == kRecordKeyField;
  if (!field && HasKeyCapture()) EndKeyCapture();
  // RevertRefusedChange disarms the warning before it reselects controls, so the selectchanged
  // notifications it causes skip this check instead of reverting again.
  if (warningArmed_ && !field && ChangeRefused()) {
    RevertRefusedChange();
    return;
  }
  if (field) {
    const auto* option = dynamic_cast<COptionUI*>(Find(kRecordKeyField));
    const bool selected = option && option->IsSelected();
    // Selecting the field starts a capture only if none is installed, and deselecting it removes a
    // running one.
    if (selected && !HasKeyCapture()) {
      StartKeyCapture();
    } else if (!selected && HasKeyCapture()) {
      keyHook_.Remove();
    }
  }
  // The warning is armed again after each selection change, including those that did not revert.
  warningArmed_ = true;
}

void MouseKeySelPopup::OnMouseKeySelClick(const std::string& name) {
  if (name == kSoftKeyboard) {
    StartSoftKeyboard();
  } else if (name == kRecordConfirm) {
    ConfirmRecordedKey();
  } else if (name == kGroupButton) {
    OpenGroupList();
  } else if (name == kMacroButton) {
    OpenMacroList();
  }
  // "btn_MouseKey_Apply" and "btn_MouseKey_Cancel": the page closes the panel.
}

// --- The macro drop lists ---

// One item per group or macro, named as the skin names them and as large as the list's button.
template <class Named>
void MouseKeySelPopup::FillDropList(CListUI& list, const char* itemName, const char* buttonName,
                                    const std::vector<Named>& entries, int selected) const {
  // The list is emptied first, so each refill shows the store as it is now, without duplicates.
  list.RemoveAll();
  const CControlUI* button = Find(buttonName);
  // Made here rather than by the skin, an item takes the skin's look for its kind all the same.
  const ResolvedAttributeList* look = paintManager_->DefaultAttributes("ListLabelElement");
  for (const Named& entry : entries) {
    auto* item = new CListLabelElementUI;
    if (look) item->ApplyAttributes(*look);
    // Every item of a list shares one name; OnMouseKeySelNotify tells a group item apart by that
    // name (kGroupItem).
    item->SetName(itemName);
    item->SetText(Utf16ToUtf8(entry.name));
    // Without the button, items keep the size that the default look gives them.
    if (button) {
      item->SetFixedWidth(button->GetWidth());
      item->SetFixedHeight(button->GetHeight());
    }
    list.Add(item);
  }
  // An out-of-range index, such as -1 for a key without a macro, leaves the list unselected.
  if (selected >= 0 && selected < static_cast<int>(entries.size())) list.SelectItem(selected, false, false);
}

void MouseKeySelPopup::FillGroupList(CListUI& list, int selected) const {
  // Callers check macroStore_ before calling this.
  FillDropList(list, kGroupItem, kGroupButton, macroStore_->Groups(), selected);
}

void MouseKeySelPopup::FillMacroList(CListUI& list, int group, int selected) const {
  const std::vector<MacroGroup>& groups = macroStore_->Groups();
  // An invalid group, e.g. -1 when nothing is bound, empties the macro list instead of leaving
  // another group's macros in it.
  if (group < 0 || group >= static_cast<int>(groups.size())) {
    list.RemoveAll();
    return;
  }
  FillDropList(list, kMacroItem, kMacroButton, groups[static_cast<size_t>(group)].macros, selected);
}

void MouseKeySelPopup::ShowMacroBinding(const std::string& grpGuid, const std::string& macGuid) {
  if (!macroStore_) return;
  if (const std::optional<MacroPosition> bound = FindMacro(*macroStore_, grpGuid, macGuid)) {
    boundGroup_ = bound->group;
    boundMacro_ = bound->macro;
  }
  const std::vector<MacroGroup>& groups = macroStore_->Groups();
  // The position is checked again because the store may have fewer groups or macros than the GUIDs
  // were found at.
  if (ValidMacro(boundGroup_, boundMacro_)) {
    const MacroGroup& group = groups[static_cast<size_t>(boundGroup_)];
    if (CControlUI* button = Find(kGroupButton)) button->SetText(Utf16ToUtf8(group.name));
    if (CControlUI* button = Find(kMacroButton))
      button->SetText(Utf16ToUtf8(group.macros[static_cast<size_t>(boundMacro_)].name));
  }
  if (CListUI* list = FindList(kGroupList)) FillGroupList(*list, boundGroup_);
  if (CListUI* list = FindList(kMacroList)) FillMacroList(*list, boundGroup_, boundMacro_);
}

void MouseKeySelPopup::OpenGroupList() {
  CListUI* list = FindList(kGroupList);
  if (!list || !macroStore_) return;
  // The list is refilled on each opening, keeping its current selection, so groups added or
  // removed since show up.
  FillGroupList(*list, list->GetCurSel());
  list->SetVisible(true);
}

void MouseKeySelPopup::OpenMacroList() {
  CListUI* groups = FindList(kGroupList);
  CListUI* macros = FindList(kMacroList);
  if (!groups || !macros || !macroStore_) return;
  const int group = groups->GetCurSel();
  // With no valid group chosen, the macro list is not opened.
  if (group < 0 || group >= static_cast<int>(macroStore_->Groups().size())) return;
  FillMacroList(*macros, group, macros->GetCurSel());
  macros->SetVisible(true);
}

void MouseKeySelPopup::OnGroupItemClick() {
  CListUI* groups = FindList(kGroupList);
  if (!groups) return;
  const int selected = groups->GetCurSel();
  if (CControlUI* button = Find(kGroupButton); button && selected >= 0 && selected < groups->GetCount())
    button->SetText(groups->GetItemAt(selected)->GetText());
  groups->SetVisible(false);
  // Picking a group clears the macro choice, so a macro of another group is not kept.
  if (CListUI* macros = FindList(kMacroList)) macros->SelectItem(-1, false, false);
  if (CControlUI* button = Find(kMacroButton)) button->SetText("");
}

// --- The record field and the key capture ---

void MouseKeySelPopup::StartKeyCapture() {
  keyHook_.Install([this](const KeyEvent& key) {
    // A right Ctrl reported as a system key passes its scan code unchanged; every other key goes
    // through CapturedScanCode.
    const bool keepsItsCode = key.message == WM_SYSKEYDOWN && key.scanCode == kSystemRightCtrlScanCode;
    // The scan code travels in wParam, the same slot OnMouseKeySelNotify reads for
    // kChooserKeyNotification.
    SendMessage(keySelTargetWindow_, WM_RecordKey, keepsItsCode ? key.scanCode : CapturedScanCode(key), 0);
  });
}

void MouseKeySelPopup::EndKeyCapture() {
  keyHook_.Remove();
  // The field is deselected only when it is selected.
  if (auto* field = dynamic_cast<COptionUI*>(Find(kRecordKeyField)); field && field->IsSelected())
    field->Selected(false, false);
}

void MouseKeySelPopup::OnRecordKey(uint32_t scanCode) {
  recorded_.scanCode = scanCode;
  recorded_.usage = ScanCodeToHidUsage(scanCode);
  recorded_.name = ScanCodeToKeyName(scanCode);
  // A captured key only updates the field; it becomes the binding when ConfirmRecordedKey runs.
  keyRecordedThisOpening_ = true;
  if (CControlUI* field = Find(kRecordKeyField)) field->SetText(recorded_.name);
}

void MouseKeySelPopup::StartSoftKeyboard() {
  // The first keyboard program found on PATH is started; if none is found, this is only logged.
  for (const char* program : kSoftKeyboards) {
    if (FindProgramOnPath(program)) {
      startProgram_({program});
      return;
    }
  }
  DebugOutput("no on-screen keyboard (onboard or florence) on PATH");
}

void MouseKeySelPopup::PostChosen() const {
  // The message is posted, so the main window handles it after the current notification returns.
  if (mainWindow_) mainWindow_->PostMessage(WM_KeyFunctionChosen, 1, 1);
}

}  // namespace mousecfg
