// The macro tree's commands: new groups and macros, renaming in place, deleting, import, export
// and reset, and the context menus that start them. Each command acts on the node its menu was
// opened on and keeps the tree's rows in the store's order.
#include <algorithm>
#include <cctype>

#include "pages/macro/macro_page.h"
#include "platform/debug/debug_output.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/edit.h"
#include "platform/dui/menu.h"
#include "platform/dui/message_loop.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr const char* kGroupNodeSkin = "node.xml";
constexpr const char* kMacroNodeSkin = "node2.xml";
constexpr const char* kGroupMenuSkin = "marco_group_menu.xml";
constexpr const char* kMacroMenuSkin = "marco_menu.xml";
// The name edit starts right of the node's folder button and check box (and a macro's indent).
constexpr int kGroupNameIndent = 36;
constexpr int kMacroNameIndent = 56;
// The group menu's items an empty tree has no use for: rename, delete, export.
constexpr std::array<int, 3> kEmptyTreeHiddenItems = {0, 1, 3};

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Empty text passes too, since all_of is true for an empty range.
    return byte < 255 && std::isspace(byte);
  });
}

// Where the store puts an item "right after index" in a list of size.
int PlaceAfter(int index, size_t size) { return std::clamp(index + 1, 0, static_cast<int>(size)); }

}  // namespace

// Builds a tree row for a group or a macro from its skin and tags it with its kind. Any other kind
// gives nullptr.
CTreeNodeUI* MacroPage::CreateTreeNode(int kind, const std::string& name) {
  if (kind != kGroupNode && kind != kMacroNode) return nullptr;
  CDialogBuilder builder;
  CControlUI* made = builder.Create(kind == kGroupNode ? kGroupNodeSkin : kMacroNodeSkin, nullptr, manager_);
  auto* node = dynamic_cast<CTreeNodeUI*>(made);
  if (!node) {
    // The tree must keep one row per group and macro, skin or not.
    delete made;
    node = new CTreeNodeUI;
  }
  node->SetItemText(name);
  // Each new node starts with its check box cleared.
  node->GetCheckBox()->Selected(false, false);
  node->SetTag(static_cast<std::uintptr_t>(kind));
  return node;
}

bool MacroPage::AddNewGroup() {
  CTreeViewUI* tree = Tree();
  const std::u16string name = store_.NextGroupName(Utf8ToUtf16(texts.newGroup));
  // Worked out before NewGroup. With group 1 chosen among 3 groups, at is 2. With none chosen
  // (-1), at is 0.
  const int at = PlaceAfter(selectedGroup_, store_.Groups().size());
  try {
    // A GUID failure in the store is logged, and nothing is added to the tree.
    store_.NewGroup(selectedGroup_, name);
  } catch (const GuidError& e) {
    DebugOutput(std::string("new group: ") + e.what());
    return false;
  }
  if (!tree) return true;
  CTreeNodeUI* node = CreateTreeNode(kGroupNode, Utf16ToUtf8(name));
  CTreeNodeUI* before = GroupNode(at);
  // The node goes before the node GroupNode gives for at, or at the end when there is none.
  tree->AddAt(node, before ? tree->GetItemIndex(before) : tree->GetCount());
  node->SetExpanded(false);
  node->SetVisibleFolderBtn(true);
  SelectRow(tree->GetItemIndex(node));
  return true;
}

bool MacroPage::AddNewMacro() {
  CTreeViewUI* tree = Tree();
  // An empty tree gets a group first, and the macro goes into it.
  if (tree && tree->GetCount() == 0 && !AddNewGroup()) return false;
  const auto& groups = store_.Groups();
  if (selectedGroup_ < 0 || selectedGroup_ >= static_cast<int>(groups.size())) return false;
  const int group = selectedGroup_;
  const int count = static_cast<int>(groups[group].macros.size());
  // With no macro chosen, the macro is appended: with 4 macros, after is 3 and at is 4.
  int after = selectedMacro_ < 0 ? count - 1 : selectedMacro_;
  const std::u16string name = store_.NextMacroName(Utf8ToUtf16(texts.newMacro), group);
  try {
    if (!store_.NewMacro(group, after, name)) return false;
  } catch (const GuidError& e) {
    DebugOutput(std::string("new macro: ") + e.what());
    return false;
  }
  const int at = PlaceAfter(after, count);
  // The page's chosen macro moves to the new one before its row is selected.
  selectedMacro_ = at;
  if (CTreeNodeUI* groupNode = GroupNode(group)) {
    CTreeNodeUI* node = CreateTreeNode(kMacroNode, Utf16ToUtf8(name));
    node->SetVisibleFolderBtn(true);
    groupNode->SetExpanded(true);
    groupNode->AddChildNodeAt(node, at);
    SelectRow(tree->GetItemIndex(node));
  }
  ShowRepeatCount("1", true);
  // New macros start in count mode with one repeat.
  store_.SetLoopMode(group, at, kOptCycleTimes, 1);
  return true;
}

void MacroPage::OpenNodeMenu(CTreeNodeUI* node, POINT screenPoint) {
  // The tag set by CreateTreeNode tells groups from macros. Any other node opens no menu.
  const auto kind = static_cast<int>(node->GetTag());
  if (kind != kGroupNode && kind != kMacroNode) return;
  // The node right-clicked becomes the chosen one, so that what the menu does is what is shown.
  SelectRow(Tree()->GetItemIndex(node));
  // The command chosen later from the menu acts on this node.
  menuNode_ = node;
  auto* menu = new CMenuWnd;
  menu->Init(nullptr, kind == kGroupNode ? kGroupMenuSkin : kMacroMenuSkin, screenPoint, manager_);
}

void MacroPage::OpenEmptyTreeMenu(POINT point) {
  // No node is under the click, so the node commands have nothing to act on.
  menuNode_ = nullptr;
  auto* menu = new CMenuWnd;
  menu->Init(nullptr, kGroupMenuSkin, point, manager_);
  CMenuUI* items = menu->GetMenuUI();
  if (!items) return;
  // Hidden by index, so this depends on the order of the items in the menu skin.
  for (int index : kEmptyTreeHiddenItems)
    if (CControlUI* item = items->GetItemAt(index)) item->SetVisible(false);
  // Resized after hiding, so the menu fits the items it still shows.
  menu->ResizeMenu();
}

// Rename is only requested here. Every other command runs at once on menuNode_.
void MacroPage::RunTreeMenuCommand(TNotifyUI&, std::string_view item) {
  if (item == "group_rename" || item == "marco_rename") {
    // Opened once the menu is gone, so that the edit keeps the focus.
    if (!manager_) return;
    TNotifyUI open;
    open.sType = std::string(kRenameOpenNotification);
    open.payload = std::string(item);
    manager_->SendNotify(open, true);
  } else if (item == "GroupDelete") {
    DeleteGroup();
  } else if (item == "marco_delete") {
    DeleteMacro();
  } else if (item == "group_import") {
    ImportGroup();
  } else if (item == "group_export") {
    ExportGroup();
  } else if (item == "group_reset") {
    ResetGroups();
  }
}

// The old name is also kept as the edit's user data, so that CommitRename can tell when the name
// is unchanged.
void MacroPage::OpenRenameEdit(std::string_view item) {
  if (item != "group_rename" && item != "marco_rename") return;
  CTreeViewUI* tree = Tree();
  auto* edit = dynamic_cast<CEditUI*>(Find(kRenameEditName));
  if (!tree || !edit || !menuNode_ || tree->GetItemIndex(menuNode_) < 0) return;
  renameNode_ = menuNode_;
  RECT rect = renameNode_->GetPos();
  // A node with a parent node is a macro, so it gets the deeper indent.
  rect.left += renameNode_->GetParentNode() ? kMacroNameIndent : kGroupNameIndent;
  edit->SetEnabled(true);
  edit->SetVisible(true);
  edit->SetPos(rect);
  edit->SetUserData(renameNode_->GetItemText());
  edit->SetText(renameNode_->GetItemText());
  // The menu that asked for the edit had the keyboard; typing goes to the edit now.
  if (MessageLoop* loop = window_ ? window_->GetLoop() : nullptr) loop->SetFocusWindow(window_->GetHWND());
  edit->SetFocus();
  edit->SetSelAll();
}

// With blank text, Return closes the edit and leaving keeps it open. With the old name, the edit
// just closes. Any other name goes through the store's name check.
void MacroPage::CommitRename(RenameEnd end) {
  CControlUI* edit = Find(kRenameEditName);
  CTreeViewUI* tree = Tree();
  if (!edit || !edit->IsEnabled() || !tree || !renameNode_ || tree->GetItemIndex(renameNode_) < 0) return;
  const std::string typed = Trim(edit->GetText());
  if (typed.empty() || IsBlank(typed)) {
    if (end == RenameEnd::kReturn) CloseRenameEdit();
    return;
  }
  if (typed == edit->GetUserData()) {
    renameNode_->SetItemText(typed);
    CloseRenameEdit();
    return;
  }
  const NodePlace place = PlaceOf(renameNode_);
  // A node the store does not hold is left alone, and the edit stays open.
  if (!InStore(place)) return;
  auto& groups = store_.Groups();
  std::u16string name = Utf8ToUtf16(typed);
  if (place.macro < 0) {
    // The old name is let go first, so a name that differs only by its number keeps the lowest.
    groups[place.group].name.clear();
    name = store_.NextGroupName(name);
    store_.RenameGroup(place.group, name);
  } else {
    groups[place.group].macros[place.macro].name.clear();
    name = store_.NextMacroName(name, place.group);
    // The store renames its current macro: that must be the renamed one, and the shown one after.
    store_.SelectMacro(place.group, place.macro);
    store_.RenameMacro(place.group, place.macro, name);
    store_.SelectMacro(selectedGroup_, selectedMacro_);
  }
  // The node shows the name the store was given, which NextGroupName or NextMacroName may have
  // changed from the typed one.
  renameNode_->SetItemText(Utf16ToUtf8(name));
  CloseRenameEdit();
}

// Stores nothing. CommitRename and OnNotify test the enabled state to tell whether a rename is
// open.
void MacroPage::CloseRenameEdit() {
  CControlUI* edit = Find(kRenameEditName);
  if (!edit) return;
  edit->SetEnabled(false);
  edit->SetPos({});
  edit->SetText("");
  edit->SetVisible(false);
}

bool MacroPage::ConfirmBoundDelete() {
  // Only an answer of 1 confirms. Confirming also marks that a bound macro changed.
  if (MessageBox(texts.delMacro, MessageBoxSkin::Msg) != 1) return false;
  boundMacroEdited = true;
  return true;
}

// Asks first when any macro of the group has bindings.
void MacroPage::DeleteGroup() {
  CTreeViewUI* tree = Tree();
  if (!tree || !menuNode_ || tree->GetItemIndex(menuNode_) < 0) return;
  const int group = PlaceOf(menuNode_).group;
  if (!InStore({group, -1})) return;
  const auto& groups = store_.Groups();
  const auto& macros = groups[group].macros;
  const bool bound =
      std::any_of(macros.begin(), macros.end(), [](const MacroItem& m) { return !m.bindings.empty(); });
  if (bound && !ConfirmBoundDelete()) return;
  CTreeNodeUI* removed = menuNode_;
  // When the last group goes, the row above is selected before the removal. Otherwise the group
  // that moves into the deleted index is selected afterwards.
  if (group == static_cast<int>(groups.size()) - 1) SelectRow(tree->GetItemIndex(removed) - 1);
  // Both node pointers are cleared before the node is freed, so later commands and commits cannot
  // use it.
  menuNode_ = renameNode_ = nullptr;
  tree->Remove(removed);
  store_.DeleteGroup(group);
  // With no group left, the tree is emptied.
  if (store_.Groups().empty()) {
    tree->RemoveAll();
    ShowGroup(0);
  } else if (group < static_cast<int>(store_.Groups().size())) {
    SelectRow(tree->GetItemIndex(GroupNode(group)));
  }
}

void MacroPage::DeleteMacro() {
  CTreeViewUI* tree = Tree();
  if (!tree || !menuNode_ || tree->GetItemIndex(menuNode_) < 0) return;
  const NodePlace place = PlaceOf(menuNode_);
  // A group node's place has macro -1 and is refused here.
  if (place.macro < 0 || !InStore(place)) return;
  if (MacroHasBindings(place.group, place.macro) && !ConfirmBoundDelete()) return;
  CTreeNodeUI* removed = menuNode_;
  const int count = static_cast<int>(store_.Groups()[place.group].macros.size());
  if (place.macro == count - 1) SelectRow(tree->GetItemIndex(removed) - 1);
  menuNode_ = renameNode_ = nullptr;
  removed->GetParentNode()->RemoveChildNode(removed);
  store_.DeleteMacro(place.group, place.macro);
  // An emptied group has no macro to show, so the step rows are cleared.
  if (store_.Groups()[place.group].macros.empty()) {
    if (CListUI* steps = StepList()) steps->RemoveAll();
  } else if (place.macro < count - 1) {
    SelectRow(tree->GetItemIndex(MacroNode(place.group, place.macro)));
  }
}

void MacroPage::ImportGroup() {
  // The group goes after the chosen one, or at 0 in an empty store.
  const int position = store_.Groups().empty() ? 0 : selectedGroup_ + 1;
  if (!store_.ImportGroup(position, window_)) return;
  if (CListUI* steps = StepList()) steps->RemoveAll();
  FillGroupTree();
  // Clamped to the last group. For example, position 3 with 3 groups after import selects group 2.
  const int shown = std::min(position, static_cast<int>(store_.Groups().size()) - 1);
  if (CTreeNodeUI* node = GroupNode(shown)) SelectRow(Tree()->GetItemIndex(node));
}

void MacroPage::ExportGroup() {
  // With nothing to export, the node pointers and the tree are cleared to match the empty store.
  if (store_.Groups().empty()) {
    menuNode_ = renameNode_ = nullptr;
    if (CTreeViewUI* tree = Tree()) tree->RemoveAll();
    return;
  }
  // Without a menu node, such as from the empty-tree menu, the chosen group is exported.
  const int group = menuNode_ ? PlaceOf(menuNode_).group : selectedGroup_;
  if (!store_.ExportGroup(group, window_)) ShowWriteError();
}

void MacroPage::ResetGroups() {
  // A failed reset shows the write error and leaves the tree as it was.
  if (!store_.ResetConfig()) {
    ShowWriteError();
    return;
  }
  if (CListUI* steps = StepList()) steps->RemoveAll();
  FillGroupTree();
  boundMacroEdited = true;
  // After a reset the last group is selected. With no group, group 0 is shown.
  if (CTreeNodeUI* last = GroupNode(static_cast<int>(store_.Groups().size()) - 1))
    SelectRow(Tree()->GetItemIndex(last));
  else
    ShowGroup(0);
}

}  // namespace mousecfg
