#pragma once
// Builds a control tree from a skin (XML): the root element's <Font>, <Default> and (for a
// <Window> root) size and caption go to the paint manager; its other child elements become
// controls. Tags and attribute names are matched without regard to case; a tag that neither the
// library nor the callback creates is skipped with everything inside it; unknown attributes are
// ignored; <Include source="..." count="n"/> builds another skin file in place (a missing file is
// skipped). Later duplicates of an attribute win.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dui/control.h"
#include "platform/dui/notify.h"

namespace pugi {
class xml_node;
}

namespace mousecfg {

class CPaintManagerUI;

using ControlMaker = CControlUI* (*)();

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
  // source: the bytes root was parsed from in place, which the controls' images share.
  CControlUI* Build(const pugi::xml_node& root, CControlUI* parent, const SharedText& source);
  CControlUI* ParseChildren(const pugi::xml_node& node, CControlUI* parent);
  CControlUI* Include(const pugi::xml_node& node, CControlUI* parent);
  // source: the bytes root was parsed from, which the default lists share.
  void ApplyResources(const pugi::xml_node& root, const SharedText& source);
  // index: the place among parent's children of the next element that the build created.
  void ReParseChildren(const pugi::xml_node& node, CControlUI* parent, int& index);
  // False once the build has made as many controls as one skin may.
  bool TakeBuildStep();

  // What one spelling of a tag means to this build: looked up once, not once per element.
  struct TagMeaning {
    enum class Kind { Resource, Include, Control };
    Kind kind = Kind::Control;
    ControlMaker make = nullptr;  // a built-in control's maker; null for the callback's tags
    const ResolvedAttributeList* defaults = nullptr;
  };
  TagMeaning MeaningOf(std::string_view tag);
  void ForgetTagMeanings() { tags_.clear(); }

  IDialogBuilderCallback* callback_ = nullptr;
  CPaintManagerUI* manager_ = nullptr;
  int depth_ = 0;
  int stepsLeft_ = 0;
  std::string error_;
  std::vector<std::pair<std::string, TagMeaning>> tags_;  // by the tag as spelt
  const SharedText* source_ = nullptr;                    // the bytes of the controls being built
  OwnAttributeList ownAttributes_;                        // the element being built
};

// The maker of a built-in tag's control ("VerticalLayout", "Button", ...; any case), or null.
ControlMaker BuiltinControlMaker(std::string_view tag);
// A control of a built-in tag, or null.
CControlUI* CreateBuiltinControl(std::string_view tag);

}  // namespace mousecfg
