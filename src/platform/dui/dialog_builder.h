#pragma once
// Builds a control tree from a skin (XML): the root element's <Font>, <Default> and (for a
// <Window> root) size and caption go to the paint manager; its other child elements become
// controls. Tags and attribute names are matched without regard to case; a tag that neither the
// library nor the callback creates is skipped with everything inside it; unknown attributes are
// ignored; <Include source="..." count="n"/> builds another skin file in place (a missing file is
// skipped). Later duplicates of an attribute win.
#include <string>
#include <string_view>

#include "platform/dui/control.h"
#include "platform/dui/notify.h"

namespace pugi {
class xml_node;
}

namespace mousecfg {

class CPaintManagerUI;

class CDialogBuilder {
 public:
  // skinFile is looked up under the resource path (an absolute path is taken as it is). Returns
  // the first top-level control (added to parent when one is given), or null.
  CControlUI* Create(std::string_view skinFile, IDialogBuilderCallback* callback = nullptr,
                     CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
  CControlUI* CreateFromString(std::string_view xml, IDialogBuilderCallback* callback = nullptr,
                               CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
  // Applies a skin file again to the manager's existing controls (a named element to the control
  // of that name, an unnamed one to the child at its place), creating nothing. Places are counted
  // as the build counted them: included elements take theirs, tags nobody creates take none (the
  // callback tells which of the window's own tags it makes). False when the file cannot be read.
  bool ReParse(std::string_view skinFile, CPaintManagerUI* manager,
               IDialogBuilderCallback* callback = nullptr);

  // Why the last Create or ReParse built nothing (missing file, XML error), or why it stopped
  // early (a skin that would build more than 10000 controls, such as an include repeated
  // 2147483647 times, builds the first ones).
  const std::string& GetLastError() const { return error_; }

 private:
  CControlUI* Build(const pugi::xml_node& root, CControlUI* parent);
  CControlUI* ParseChildren(const pugi::xml_node& node, CControlUI* parent);
  CControlUI* Include(const pugi::xml_node& node, CControlUI* parent);
  void ApplyResources(const pugi::xml_node& root);
  // index: the place among parent's children of the next element that the build created.
  void ReParseChildren(const pugi::xml_node& node, CControlUI* parent, int& index);
  // False once the build has made as many controls as one skin may.
  bool TakeBuildStep();

  IDialogBuilderCallback* callback_ = nullptr;
  CPaintManagerUI* manager_ = nullptr;
  int depth_ = 0;
  int stepsLeft_ = 0;
  std::string error_;
};

// A control of a built-in tag ("VerticalLayout", "Button", ...; any case), or null.
CControlUI* CreateBuiltinControl(std::string_view tag);

}  // namespace mousecfg
