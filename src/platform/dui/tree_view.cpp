#include "platform/dui/tree_view.h"

#include <algorithm>

#include "platform/dui/attribute_text.h"
#include "platform/dui/paint_manager.h"
#include "platform/text/text.h"

namespace mousecfg {

CTreeNodeUI::CTreeNodeUI()
    : row_(new CHorizontalLayoutUI),
      folderButton_(new CCheckBoxUI),
      checkBox_(new CCheckBoxUI),
      itemButton_(new COptionUI) {
  folderButton_->SetFixedWidth(16);
  checkBox_->SetFixedWidth(16);
  // Presses on the row's parts select the row.
  folderButton_->SetMouseEnabled(false);
  checkBox_->SetMouseEnabled(false);
  itemButton_->SetMouseEnabled(false);
  row_->Add(folderButton_);
  row_->Add(checkBox_);
  row_->Add(itemButton_);
  CListContainerElementUI::AddAt(row_, 0);
}

CTreeNodeUI::~CTreeNodeUI() = default;

void* CTreeNodeUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "TreeNode") ? this : CListContainerElementUI::GetInterface(name);
}

void CTreeNodeUI::DoEvent(TEventUI& event) {
  const bool onFolderButton = folderButton_->IsVisible() && folderButton_->GetPos().Contains(event.ptMouse);
  if (event.Type == UiEvent::ButtonUp && onFolderButton && IsEnabled()) {
    SetExpanded(!expanded_);
    return;
  }
  CListContainerElementUI::DoEvent(event);
  if (event.Type == UiEvent::DblClick && IsEnabled()) {
    SetExpanded(!expanded_);
    if (GetManager()) GetManager()->SendNotify(this, notify::kTreeItemDbClick);
  }
}

bool CTreeNodeUI::Add(CControlUI* control) {
  if (auto* node = dynamic_cast<CTreeNodeUI*>(control)) return AddChildNode(node);
  return row_->Add(control);
}

bool CTreeNodeUI::AddAt(CControlUI* control, int index) {
  if (auto* node = dynamic_cast<CTreeNodeUI*>(control)) return AddChildNodeAt(node, index);
  return row_->AddAt(control, index);
}

bool CTreeNodeUI::AddChildNode(CTreeNodeUI* node) { return AddChildNodeAt(node, GetCountChild()); }

bool CTreeNodeUI::AddChildNodeAt(CTreeNodeUI* node, int index) {
  if (!node || index < 0 || index > GetCountChild()) return false;
  if (!treeView_) {
    children_.insert(children_.begin() + index, node);
    node->SetParentNode(this);
    pending_.emplace_back(node);
    return true;
  }
  // The new rows go after the previous sibling's subtree, or right after this node.
  CTreeNodeUI* before = index == 0 ? this : children_[index - 1]->LastDescendant();
  const int row = before->GetTreeIndex() + 1;
  children_.insert(children_.begin() + index, node);
  node->SetParentNode(this);
  return treeView_->InsertRows(node, row);
}

bool CTreeNodeUI::RemoveChildNode(CTreeNodeUI* node) {
  if (std::find(children_.begin(), children_.end(), node) == children_.end()) return false;
  if (treeView_) return treeView_->Remove(node);
  children_.erase(std::find(children_.begin(), children_.end(), node));
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.get() == node; }),
                 pending_.end());
  return true;
}

CTreeNodeUI* CTreeNodeUI::GetChildNode(int index) const {
  return index >= 0 && index < GetCountChild() ? children_[index] : nullptr;
}

int CTreeNodeUI::GetTreeIndex() const {
  return treeView_ ? treeView_->GetItemIndex(const_cast<CTreeNodeUI*>(this)) : -1;
}

std::vector<CTreeNodeUI*> CTreeNodeUI::Subtree() {
  std::vector<CTreeNodeUI*> nodes{this};
  for (CTreeNodeUI* child : children_) {
    auto sub = child->Subtree();
    nodes.insert(nodes.end(), sub.begin(), sub.end());
  }
  return nodes;
}

CTreeNodeUI* CTreeNodeUI::LastDescendant() {
  CTreeNodeUI* node = this;
  while (!node->children_.empty()) node = node->children_.back();
  return node;
}

std::vector<std::unique_ptr<CTreeNodeUI>> CTreeNodeUI::TakePending() { return std::move(pending_); }

bool CTreeNodeUI::AncestorsExpanded() const {
  for (const CTreeNodeUI* p = parentNode_; p; p = p->parentNode_)
    if (!p->expanded_) return false;
  return true;
}

void CTreeNodeUI::SetExpanded(bool expanded) {
  expanded_ = expanded;
  folderButton_->Selected(!expanded, false);
  if (treeView_) treeView_->RefreshRowVisibility();
}

bool CTreeNodeUI::ApplyAttribute(Attr name, std::string_view value) {
  switch (name) {
    case Attr::Text:
      SetItemText(std::string(value));
      break;
    case Attr::FolderAttr:
      folderButton_->ApplyAttributeList(value);
      break;
    case Attr::CheckBoxAttr:
      checkBox_->ApplyAttributeList(value);
      break;
    case Attr::ItemAttr:
      itemButton_->ApplyAttributeList(value);
      break;
    case Attr::VisibleFolderBtn:
      SetVisibleFolderBtn(ParseBoolAttribute(value));
      break;
    case Attr::VisibleCheckBtn:
      SetVisibleCheckBtn(ParseBoolAttribute(value));
      break;
    case Attr::Expanded:
      SetExpanded(ParseBoolAttribute(value));
      break;
    default:
      return CListContainerElementUI::ApplyAttribute(name, value);
  }
  return true;
}

void* CTreeViewUI::GetInterface(std::string_view name) {
  return EqualsIgnoreCase(name, "TreeView") ? this : CListUI::GetInterface(name);
}

bool CTreeViewUI::AddAt(CControlUI* control, int index) {
  auto* node = dynamic_cast<CTreeNodeUI*>(control);
  if (!node) return CListUI::AddAt(control, index);
  if (node->GetParentNode()) return false;  // child nodes join through their parent
  return InsertRows(node, index);
}

bool CTreeViewUI::InsertRows(CTreeNodeUI* node, int index) {
  if (index < 0 || index > GetCount()) return false;
  const auto subtree = node->Subtree();
  for (CTreeNodeUI* n : subtree)
    for (auto& child : n->TakePending()) child.release();  // owned by the tree view from now on
  int row = index;
  for (CTreeNodeUI* n : subtree) {
    CListUI::AddAt(n, row++);
    n->AttachTo(this);
  }
  RefreshRowVisibility();
  return true;
}

bool CTreeViewUI::Remove(CControlUI* control, bool doNotDestroy) {
  return RemoveAt(GetItemIndex(control), doNotDestroy);
}

bool CTreeViewUI::RemoveAt(int index, bool doNotDestroy) {
  auto* node = dynamic_cast<CTreeNodeUI*>(GetItemAt(index));
  if (!node) return CListUI::RemoveAt(index, doNotDestroy);
  if (CTreeNodeUI* parent = node->GetParentNode()) {
    auto& siblings = parent->Children();
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
  }
  // Children first, from the last row up, so every removal finds its row.
  const auto subtree = node->Subtree();
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    (*it)->AttachTo(nullptr);
    (*it)->Children().clear();
    CListUI::RemoveAt(GetItemIndex(*it), doNotDestroy);
  }
  return true;
}

void CTreeViewUI::SetItemExpand(bool expanded, CTreeNodeUI* node) {
  if (node) {
    node->SetExpanded(expanded);
    return;
  }
  for (int i = 0; i < GetCount(); ++i)
    if (auto* n = dynamic_cast<CTreeNodeUI*>(GetItemAt(i))) n->SetExpanded(expanded);
}

void CTreeViewUI::SetVisibleFolderBtn(bool visible) {
  for (int i = 0; i < GetCount(); ++i)
    if (auto* n = dynamic_cast<CTreeNodeUI*>(GetItemAt(i))) n->SetVisibleFolderBtn(visible);
}

void CTreeViewUI::SetVisibleCheckBtn(bool visible) {
  for (int i = 0; i < GetCount(); ++i)
    if (auto* n = dynamic_cast<CTreeNodeUI*>(GetItemAt(i))) n->SetVisibleCheckBtn(visible);
}

void CTreeViewUI::RefreshRowVisibility() {
  for (int i = 0; i < GetCount(); ++i)
    if (auto* n = dynamic_cast<CTreeNodeUI*>(GetItemAt(i))) n->SetInternVisible(n->AncestorsExpanded());
}

}  // namespace mousecfg
