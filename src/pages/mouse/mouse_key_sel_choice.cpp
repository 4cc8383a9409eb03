// The key-function chooser's choice: what the selected tab offers, written into the key's entry,
// the macros' bound-key counts following the key, and the rule that keeps the last left button.
#include <algorithm>

#include "device/image/key_action.h"
#include "macro/store/macro_store.h"
#include "pages/mouse/mouse_key_sel_popup.h"
#include "pages/mouse/option_groups.h"
#include "platform/dui/list.h"
#include "platform/dui/paint_manager.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr KeyFunctionCode kLeftButtonCode = 1;
constexpr uint32_t kFirstTypingUsage = 4;  // keyboard keys end at 231 (right GUI)
constexpr uint32_t kLastTypingUsage = 231;
constexpr const char* kMacroTextPrefix = "M:";

}  // namespace

std::optional<std::string> MouseKeySelPopup::BuildKeySelection() {
  if (!paintManager_ || !record_) return std::nullopt;
  const int tab = GetSelectedOptionIndex(*paintManager_, kChooserTabGroup);
  if (tab < 0) return std::nullopt;  // no tab, no choice: the key keeps its function
  if (tab == kMacroTab) {
    CListUI* groups = FindList(kGroupList);
    CListUI* macros = FindList(kMacroList);
    if (macros) macros->SetVisible(false);
    const int group = groups ? groups->GetCurSel() : -1;
    const int macro = macros ? macros->GetCurSel() : -1;
    if (CControlUI* button = Find(kMacroButton); button && macro >= 0 && macro < macros->GetCount())
      button->SetText(macros->GetItemAt(macro)->GetText());
    // A list filled before a macro was deleted may point past the store's macros.
    if (!ValidMacro(group, macro)) return std::string();
    const MacroItem& chosen = MacroAt(group, macro);
    const std::string text = kMacroTextPrefix + Utf16ToUtf8(chosen.name);
    WriteBinding(kFirstUserMacroCode, text, group, macro);
    return text;
  }
  const CListUI* list = FindList(FunctionListOfTab(tab));
  const int item = list ? list->GetCurSel() : -1;
  if (item < 0 || item >= list->GetCount()) return std::string();
  const std::optional<KeyFunctionCode> code = ItemFunctionCode(list->GetItemAt(item)->GetName());
  if (!code) return std::string();
  const std::string text = record_->GetKeyFunctionText(*code);
  ClearMacroChoice();
  WriteBinding(*code, text, -1, -1);
  return text;
}

bool MouseKeySelPopup::ValidMacro(int group, int macro) const {
  if (!macroStore_ || group < 0 || macro < 0) return false;
  const std::vector<MacroGroup>& groups = macroStore_->Groups();
  return group < static_cast<int>(groups.size()) &&
         macro < static_cast<int>(groups[static_cast<size_t>(group)].macros.size());
}

MacroItem& MouseKeySelPopup::MacroAt(int group, int macro) const {
  return macroStore_->Groups()[static_cast<size_t>(group)].macros[static_cast<size_t>(macro)];
}

void MouseKeySelPopup::WriteBinding(KeyFunctionCode code, const std::string& text, int group, int macro) {
  KeyEntry* entry = KeyEntryOfControl();
  if (!entry) return;
  std::optional<MacroPosition> previous;
  if (IsUserMacroCode(entry->functionCode) && macroStore_)
    previous = FindMacro(*macroStore_, entry->grpGuid, entry->macGuid);
  const bool toMacro = ValidMacro(group, macro);
  const bool sameMacro = previous && toMacro && previous->group == group && previous->macro == macro;
  if (!sameMacro) {
    if (previous) {
      int32_t& count = MacroAt(previous->group, previous->macro).boundKeyCount;
      count = std::max(0, count - 1);
    }
    if (toMacro) ++MacroAt(group, macro).boundKeyCount;
  }
  entry->functionCode = code;
  entry->text = text;
  if (toMacro) {
    entry->grpGuid = macroStore_->Groups()[static_cast<size_t>(group)].guid;
    entry->macGuid = MacroAt(group, macro).guid;
  } else {
    entry->grpGuid.clear();
    entry->macGuid.clear();
  }
  macroBound_ = code >= kFirstUserMacroCode;
  boundGroup_ = toMacro ? group : -1;
  boundMacro_ = toMacro ? macro : -1;
}

bool MouseKeySelPopup::MayChangeKeyFunction(const std::string& buttonName) const {
  if (!record_) return true;
  const int map = record_->curporfile;
  if (map < 0 || map >= static_cast<int>(record_->keyMaps.size())) return true;
  const KeyMap& keys = record_->keyMaps[static_cast<size_t>(map)];
  const auto key = keys.find(buttonName);
  if (key == keys.end() || key->second.functionCode != kLeftButtonCode) return true;
  const auto leftButtons = std::count_if(
      keys.begin(), keys.end(), [](const auto& k) { return k.second.functionCode == kLeftButtonCode; });
  return leftButtons > 1;
}

// The selections a revert makes come back as notifications; the warning is taken out of their
// way and shown once at the end.
void MouseKeySelPopup::RevertRefusedChange() {
  const bool warn = warningArmed_;
  warningArmed_ = false;
  ClearMacroChoice();
  std::string grpGuid;
  std::string macGuid;
  const KeyFunctionCode code = ReadKeyBinding(grpGuid, macGuid);
  KeyFunctionTabIndex(code);
  ShowKeyBinding(code, grpGuid, macGuid);
  warningArmed_ = false;
  if (warn)
    boxes_.ShowMessageBox(mainWindow_, tipText_, onlyOneKeyText_, MessageBoxSkin::Msg2, okText_, cancelText_);
}

// A key captured in this opening becomes the key's binding; without one the selected tab's
// choice is taken.
void MouseKeySelPopup::ConfirmRecordedKey() {
  EndKeyCapture();
  const bool typingKey = recorded_.usage >= kFirstTypingUsage && recorded_.usage <= kLastTypingUsage;
  if (!keyRecordedThisOpening_ || !typingKey) {
    if (BuildKeySelection()) PostChosen();
    return;
  }
  if (ChangeRefused()) {
    RevertRefusedChange();
    return;
  }
  ClearMacroChoice();
  WriteBinding(kRecordedKeyCodeBase + static_cast<KeyFunctionCode>(recorded_.usage), recorded_.name, -1, -1);
  PostChosen();
}

}  // namespace mousecfg
