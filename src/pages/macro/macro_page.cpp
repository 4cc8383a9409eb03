// The macro page: construction, start-up, texts, the layout, the tree and its selection.
#include "pages/macro/macro_page.h"

#include <algorithm>
#include <array>

#include "platform/dui/edit.h"
#include "platform/text/text.h"
#include "ui/layout/container_info.h"
#include "ui/layout/layout_document.h"

namespace mousecfg {
namespace {

// Appended to skinFolder, giving "./res_black/MacroVanta/Macro.json" with the default skin.
constexpr const char* kLayoutFile = "/MacroVanta/Macro.json";

// Pairs a language id with the MacroPageTexts member it fills, so ApplyLanguage can set fields
// through a table.
struct TextSlot {
  std::string_view id;
  std::string MacroPageTexts::*text;
};
constexpr std::array<TextSlot, 16> kTextSlots = {{
    {"New Macro", &MacroPageTexts::newMacro},
    {"Json Warn", &MacroPageTexts::jsonWarn},
    {"Tip", &MacroPageTexts::tip},
    {"RecordWarn", &MacroPageTexts::recordWarn},
    {"New Group", &MacroPageTexts::newGroup},
    {"Exceed", &MacroPageTexts::exceed},
    {"SelMacro", &MacroPageTexts::selMacro},
    {"DelMacro", &MacroPageTexts::delMacro},
    {"SelWarn", &MacroPageTexts::selWarn},
    {"SelOne", &MacroPageTexts::selOne},
    {"MessageOK", &MacroPageTexts::ok},
    {"MessageCancel", &MacroPageTexts::cancel},
    {"WriteErr", &MacroPageTexts::writeError},
    {"Error", &MacroPageTexts::errorTitle},
    {"ImportErr", &MacroPageTexts::importError},
    {"Notice", &MacroPageTexts::notice},
}};

}  // namespace

// openStepPopup calls OpenStepPopup until something replaces it. The store and the message boxes
// are held by reference and must outlive the page.
MacroPage::MacroPage(MacroStore& store, ProgramFolder folder, MessageBoxes& boxes)
    : openStepPopup(
          [this](const MacroStepEntry& step, MacroStepEditMode mode) { OpenStepPopup(step, mode); }),
      store_(store),
      folder_(std::move(folder)),
      boxes_(boxes) {}

void MacroPage::ApplyLanguage() {
  // Every pair is checked against every slot, so a later pair with the same id overwrites an
  // earlier one, and ids with no slot are ignored.
  for (const auto& [id, text] : languageTexts)
    for (const TextSlot& slot : kTextSlots)
      if (EqualsIgnoreCase(id, slot.id)) texts.*slot.text = text;
  // The store gets five of the texts for its own boxes, so this must run again after texts change.
  store_.SetTexts({texts.errorTitle, texts.importError, texts.ok, texts.cancel, texts.notice});
  store_.SetLanguageIndex(languageIndex);
}

std::vector<std::string> MacroPage::Init(CPaintManagerUI* manager, CWindowWnd* window) {
  manager_ = manager;
  window_ = window;
  // Set before anything else so that the recorder has a target even if the layout fails.
  recorderTargetWindow = window ? window->GetHWND() : kNoWindow;
  // Runs before ApplyLanguage, so a layout warning shows the default English jsonWarn.
  ApplyLayout();
  // The document is loaded before the tree is filled, so the tree shows the file's groups.
  store_.LoadConfig();
  FillGroupTree();
  if (CListUI* steps = StepList()) steps->RemoveAll();
  ApplyLanguage();
  SelectFirstRow();
  SetLoopOptionsVisible(false);
  ShowRepeatCount("1", false);
  return describedControls;
}

void MacroPage::ApplyLayout() {
  if (!manager_) return;
  CContainerInfo description;
  // On failure description stays empty, and describedControls then takes the names of that empty
  // description.
  if (const std::optional<Json> document = ReadLayoutDocument(folder_, skinFolder + kLayoutFile)) {
    description.Load(*document);
    description.ApplyTo(*manager_);
  } else {
    MessageBox(texts.jsonWarn);
  }
  describedControls = description.GetControlNames();
}

void MacroPage::FillGroupTree() {
  CTreeViewUI* tree = Tree();
  if (!tree) return;
  tree->SetVisibleFolderBtn(true);
  tree->SetVisibleCheckBtn(true);
  tree->SetItemExpand(false);
  tree->RemoveAll();
  // RemoveAll has removed the nodes these pointed to, so they are cleared rather than left
  // dangling.
  menuNode_ = renameNode_ = nullptr;
  // Nodes are added in the store's order, which is what PlaceOf, GroupNode and MacroNode rely on
  // to map rows back to store indices.
  for (const MacroGroup& group : store_.Groups()) {
    CTreeNodeUI* groupNode = CreateTreeNode(kGroupNode, Utf16ToUtf8(group.name));
    tree->Add(groupNode);
    for (const MacroItem& macro : group.macros) {
      CTreeNodeUI* macroNode = CreateTreeNode(kMacroNode, Utf16ToUtf8(macro.name));
      macroNode->SetVisibleFolderBtn(true);
      groupNode->AddChildNode(macroNode);
    }
  }
  tree->SetItemExpand(false);
}

void MacroPage::SelectFirstRow() {
  if (CTreeViewUI* tree = Tree(); tree && tree->GetCount() > 0) SelectRow(0);
}

void MacroPage::OnTreeSelect(std::string_view senderName) {
  if (senderName != kMacroTreeName) return;
  CTreeViewUI* tree = Tree();
  auto* node = tree ? dynamic_cast<CTreeNodeUI*>(tree->GetItemAt(tree->GetCurSel())) : nullptr;
  if (!node) return;
  const NodePlace place = PlaceOf(node);
  if (place.macro >= 0)
    ShowMacro(place.group, place.macro);
  else
    ShowGroup(place.group);
}

void MacroPage::ShowMacro(int group, int macro) {
  SetLoopOptionsVisible(true);
  SetVisible(kRepeatCountEditName, true);
  selectedGroup_ = group;
  selectedMacro_ = macro;
  // The store selects the macro first because ShowMacroSteps draws the store's current macro.
  store_.SelectMacro(group, macro);
  ShowMacroSteps();
}

void MacroPage::ShowGroup(int group) {
  selectedGroup_ = group;
  selectedMacro_ = -1;
  // A group has no steps, so the rows are cleared and the binding panel, loop options and repeat
  // count are hidden or reset.
  if (CListUI* steps = StepList()) steps->RemoveAll();
  for (const char* name : {"label_bindkeys", "label_bindkeys_num", "VLayout_BindKeys_Info"})
    SetVisible(name, false);
  SetLoopOptionsVisible(false);
  ShowRepeatCount("1", false);
}

void MacroPage::SelectRow(int row) {
  CTreeViewUI* tree = Tree();
  if (!tree || row < 0 || row >= tree->GetCount()) return;
  // SelectItem sends no selection notification here, so OnTreeSelect is called directly to show
  // the row.
  tree->SelectItem(row, false, false);
  tree->EnsureVisible(row);
  OnTreeSelect(kMacroTreeName);
}

MacroPage::NodePlace MacroPage::PlaceOf(CTreeNodeUI* node) const {
  CTreeViewUI* tree = Tree();
  if (!tree || !node) return {};
  // A macro node's place is its index among its parent's children, with the group taken from the
  // parent.
  if (CTreeNodeUI* parent = node->GetParentNode()) {
    const auto& siblings = parent->Children();
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    return {PlaceOf(parent).group, static_cast<int>(at - siblings.begin())};
  }
  const int row = tree->GetItemIndex(node);
  if (row < 0) return {};
  // A group's place is the number of parentless rows before it. With rows G, m, m, G the second G
  // is at row 3, one group row precedes it, and the result is group 1.
  int group = 0;
  for (int i = 0; i < row; ++i) {
    auto* other = dynamic_cast<CTreeNodeUI*>(tree->GetItemAt(i));
    if (other && !other->GetParentNode()) ++group;
  }
  return {group, -1};
}

CTreeNodeUI* MacroPage::GroupNode(int group) const {
  CTreeViewUI* tree = Tree();
  if (!tree || group < 0) return nullptr;
  // seen counts only parentless rows, so child rows between groups are skipped.
  for (int i = 0, seen = 0; i < tree->GetCount(); ++i) {
    auto* node = dynamic_cast<CTreeNodeUI*>(tree->GetItemAt(i));
    if (!node || node->GetParentNode()) continue;
    if (seen++ == group) return node;
  }
  return nullptr;
}

CTreeNodeUI* MacroPage::MacroNode(int group, int macro) const {
  CTreeNodeUI* groupNode = GroupNode(group);
  return groupNode ? groupNode->GetChildNode(macro) : nullptr;
}

bool MacroPage::MacroHasBindings(int group, int macro) const {
  // macro < 0 is checked first, so a group's place never reaches the store lookup.
  if (macro < 0 || !InStore({group, macro})) return false;
  return !store_.Groups()[group].macros[macro].bindings.empty();
}

bool MacroPage::InStore(NodePlace place) const {
  const auto& groups = store_.Groups();
  if (place.group < 0 || place.group >= static_cast<int>(groups.size())) return false;
  // -1 stands for the group itself; any other negative macro index is rejected.
  return place.macro == -1 ||
         (place.macro >= 0 && place.macro < static_cast<int>(groups[place.group].macros.size()));
}

CControlUI* MacroPage::Find(std::string_view name) const {
  // Without a manager (before Init) every lookup gives null, and callers skip the control.
  return manager_ ? manager_->FindControl(name) : nullptr;
}

// dynamic_cast gives null when the named control is missing or of another type.
CTreeViewUI* MacroPage::Tree() const { return dynamic_cast<CTreeViewUI*>(Find(kMacroTreeName)); }

CListUI* MacroPage::StepList() const { return dynamic_cast<CListUI*>(Find(kMacroStepListName)); }

void MacroPage::SetVisible(std::string_view name, bool visible) {
  if (CControlUI* control = Find(name)) control->SetVisible(visible);
}

void MacroPage::SetLoopOptionsVisible(bool visible) {
  for (std::string_view name : {kOptCycleUntilRelease, kOptCycleUntilClick, kOptCycleTimes})
    SetVisible(name, visible);
}

void MacroPage::ShowRepeatCount(const std::string& text, bool enabled) {
  CControlUI* edit = Find(kRepeatCountEditName);
  if (!edit) return;
  // The edit is always shown; ShowGroup uses enabled false to show "1" greyed out.
  edit->SetVisible(true);
  edit->SetText(text);
  edit->SetEnabled(enabled);
}

int MacroPage::MessageBox(const std::string& text, MessageBoxSkin skin) {
  // Caption is texts.tip; the result is the box's own return value.
  return boxes_.ShowMessageBox(window_, texts.tip, text, skin, texts.ok, texts.cancel);
}

void MacroPage::ShowWriteError() {
  boxes_.ShowMessageBoxModeless(window_, texts.errorTitle, texts.writeError, 0, texts.ok);
}

}  // namespace mousecfg
