#pragma once
// Option groups of a skin as the windows and pages use them: which member is selected, and selecting a
// member so that exactly one "selectchanged" follows. UI thread.
#include <string_view>

namespace mousecfg {

class COptionUI;
class CPaintManagerUI;

// The member of the group at index (in the group's order); null when there is none.
COptionUI* OptionInGroup(CPaintManagerUI& paintManager, std::string_view group, int index);

// The index, in the group's order, of its selected member; -1 when the group is missing or empty
// or no member is selected.
int GetSelectedOptionIndex(CPaintManagerUI& paintManager, std::string_view group);

// When the group has a member at index: re-applies the member's selected text colour, clears its
// selection and selects it again, so that exactly one "selectchanged" follows, also when it was
// already selected. Always true.
bool SelectOptionInGroup(CPaintManagerUI& paintManager, std::string_view group, int index);

}  // namespace mousecfg
