#pragma once
// A tree shown as a list: every node is one row of the tree view, a node's child nodes follow it
// (after its earlier children and their descendants). Rows of collapsed nodes are hidden. A node
// shows a folder button, a check box and its text (the item button). A click on a node's shown
// folder button, and a double click on its row, open or close it; the double click also sends
// "treeitemdbclick" from the node.
#include <memory>
#include <vector>

#include "platform/dui/list.h"
#include "platform/dui/option.h"

namespace mousecfg {

class CTreeViewUI;

class CTreeNodeUI : public CListContainerElementUI {
 public:
  CTreeNodeUI();
  ~CTreeNodeUI() override;

  std::string_view GetClass() const override { return "TreeNodeUI"; }
  void* GetInterface(std::string_view name) override;
  void DoEvent(TEventUI& event) override;

  // A TreeNode child becomes a child node; any other control goes into the node's row.
  bool AddAt(CControlUI* control, int index) override;
  bool Add(CControlUI* control) override;
  bool AddChildNode(CTreeNodeUI* node);
  bool AddChildNodeAt(CTreeNodeUI* node, int index);
  // Removes (and deletes) a child node with its descendants.
  bool RemoveChildNode(CTreeNodeUI* node);

  int GetCountChild() const { return static_cast<int>(children_.size()); }
  CTreeNodeUI* GetChildNode(int index) const;
  CTreeNodeUI* GetParentNode() const { return parentNode_; }
  CTreeViewUI* GetTreeView() const { return treeView_; }
  int GetTreeIndex() const;  // row in the tree view, -1 when not in one
  // This node and all its descendants, in row order.
  std::vector<CTreeNodeUI*> Subtree();
  // The last row of this node's subtree.
  CTreeNodeUI* LastDescendant();

  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded);
  std::string GetItemText() const { return itemButton_->GetText(); }
  void SetItemText(std::string text) { itemButton_->SetText(std::move(text)); }
  std::string GetText() const override { return GetItemText(); }
  void SetText(std::string text) override { SetItemText(std::move(text)); }
  CCheckBoxUI* GetFolderButton() const { return folderButton_; }
  CCheckBoxUI* GetCheckBox() const { return checkBox_; }
  COptionUI* GetItemButton() const { return itemButton_; }
  CHorizontalLayoutUI* GetTreeNodeHoriznotal() const { return row_; }
  void SetVisibleFolderBtn(bool visible) { folderButton_->SetVisible(visible); }
  void SetVisibleCheckBtn(bool visible) { checkBox_->SetVisible(visible); }

  // Internal: tree bookkeeping.
  void AttachTo(CTreeViewUI* view) { treeView_ = view; }
  void SetParentNode(CTreeNodeUI* parent) { parentNode_ = parent; }
  std::vector<CTreeNodeUI*>& Children() { return children_; }
  // Child nodes made before this node joined a tree view, owned until then.
  std::vector<std::unique_ptr<CTreeNodeUI>> TakePending();
  // Whether every ancestor is expanded.
  bool AncestorsExpanded() const;

 protected:
  bool ApplyAttribute(Attr name, std::string_view value) override;

 private:
  CHorizontalLayoutUI* row_;
  CCheckBoxUI* folderButton_;
  CCheckBoxUI* checkBox_;
  COptionUI* itemButton_;
  CTreeViewUI* treeView_ = nullptr;
  CTreeNodeUI* parentNode_ = nullptr;
  std::vector<CTreeNodeUI*> children_;
  std::vector<std::unique_ptr<CTreeNodeUI>> pending_;
  bool expanded_ = true;
};

class CTreeViewUI : public CListUI {
 public:
  std::string_view GetClass() const override { return "TreeViewUI"; }
  void* GetInterface(std::string_view name) override;

  // Adding a node adds its whole subtree as rows.
  bool AddAt(CControlUI* control, int index) override;
  bool RemoveAt(int index, bool doNotDestroy = false) override;
  bool Remove(CControlUI* control, bool doNotDestroy = false) override;

  // Expands or collapses one node, or every node when node is null.
  void SetItemExpand(bool expanded, CTreeNodeUI* node = nullptr);
  void SetVisibleFolderBtn(bool visible);
  void SetVisibleCheckBtn(bool visible);

  // Internal: inserts the subtree rows of node at row index.
  bool InsertRows(CTreeNodeUI* node, int index);
  void RefreshRowVisibility();
};

}  // namespace mousecfg
