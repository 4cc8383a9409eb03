/*
 * Index-based helpers over a paint manager's option groups, where an index is a member's place in
 * the manager's depth-first tree order.
 */
#include "platform/dui/option_groups.h"

#include "platform/dui/option.h"
#include "platform/dui/paint_manager.h"

namespace mousecfg {

int GetSelectedOptionIndex(CPaintManagerUI& paintManager, std::string_view group) {
  const std::vector<CControlUI*> members = paintManager.GetOptionGroup(group);
  for (size_t i = 0; i < members.size(); ++i) {
    const auto* option = dynamic_cast<const COptionUI*>(members[i]);
    if (option && option->IsSelected()) return static_cast<int>(i);
  }
  return -1;
}

COptionUI* OptionInGroup(CPaintManagerUI& paintManager, std::string_view group, int index) {
  const std::vector<CControlUI*> members = paintManager.GetOptionGroup(group);
  if (index < 0 || index >= static_cast<int>(members.size())) return nullptr;
  return dynamic_cast<COptionUI*>(members[static_cast<size_t>(index)]);
}

bool SelectOptionInGroup(CPaintManagerUI& paintManager, std::string_view group, int index) {
  COptionUI* option = OptionInGroup(paintManager, group, index);
  // A missing member is no error: nothing changes and the answer is still true.
  if (!option) return true;
  option->SetSelectedTextColor(option->GetSelectedTextColor());
  // Deselecting a grouped option sends nothing, so the reselect below yields the single
  // notification even when it was already selected.
  option->Selected(false);
  option->Selected(true);
  return true;
}

}  // namespace mousecfg
