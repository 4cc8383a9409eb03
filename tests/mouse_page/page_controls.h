#pragma once
// The control and option-group names the mouse page acts on, listed one a line in
// fixtures/mouse_page/page_controls.txt, and which of them a built skin lacks. Both the page
// bench's test skin and the shipped main-window skins are checked against the list.
#include <string>
#include <vector>

#include "platform/dui/paint_manager.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace mousecfg {

inline std::vector<std::string> PageControlNames() {
  std::vector<std::string> names;
  const auto text = ReadWholeFile(fs::path(MOUSECFG_TEST_FIXTURES) / "mouse_page/page_controls.txt");
  for (const std::string& line : SplitString(text.value_or(""), "\n"))
    if (!line.empty()) names.push_back(line);
  return names;
}

// The names that are neither a control nor an option group of the skin.
inline std::vector<std::string> MissingPageControls(const CPaintManagerUI& manager) {
  std::vector<std::string> missing;
  for (const std::string& name : PageControlNames())
    if (!manager.FindControl(name) && manager.GetOptionGroup(name).empty()) missing.push_back(name);
  return missing;
}

}  // namespace mousecfg
