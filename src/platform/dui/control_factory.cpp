/*
 * Maps skin tag names to the constructors of the built-in controls. A fixed table pairs each tag
 * with a Make instantiation, and BuiltinControlMaker scans it without regard to case to return the
 * maker, which the dialog builder caches per tag. CreateBuiltinControl constructs at once. Both
 * give null for a tag the table lacks, leaving such tags to a callback.
 */
#include "platform/dui/color_palette.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/edit.h"
#include "platform/dui/gif_anim.h"
#include "platform/dui/progress.h"
#include "platform/dui/tree_view.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

template <typename Control>
CControlUI* Make() {
  // Default-constructs the control on the heap; whoever calls the maker decides its fate (adding
  // it to a parent or deleting it).
  return new Control;
}

struct BuiltinTag {
  std::string_view tag;
  ControlMaker make;
};

// The spellings here are lowercase, but lookups ignore case, so a skin may write "Button" or
// "BUTTON".
constexpr BuiltinTag kBuiltinTags[] = {
    {"control", Make<CControlUI>},
    {"container", Make<CContainerUI>},
    {"verticallayout", Make<CVerticalLayoutUI>},
    {"horizontallayout", Make<CHorizontalLayoutUI>},
    {"tablayout", Make<CTabLayoutUI>},
    {"label", Make<CLabelUI>},
    {"text", Make<CTextUI>},
    {"button", Make<CButtonUI>},
    {"option", Make<COptionUI>},
    {"checkbox", Make<CCheckBoxUI>},
    {"edit", Make<CEditUI>},
    {"progress", Make<CProgressUI>},
    {"slider", Make<CSliderUI>},
    {"combo", Make<CComboUI>},
    {"list", Make<CListUI>},
    {"listlabelelement", Make<CListLabelElementUI>},
    {"listcontainerelement", Make<CListContainerElementUI>},
    {"treeview", Make<CTreeViewUI>},
    {"treenode", Make<CTreeNodeUI>},
    {"colorpalette", Make<CColorPaletteUI>},
    {"gifanim", Make<CGifAnimUI>},
};

}  // namespace

ControlMaker BuiltinControlMaker(std::string_view tag) {
  // A linear scan in table order: the first tag that matches wins.
  for (const BuiltinTag& builtin : kBuiltinTags)
    if (EqualsIgnoreCase(tag, builtin.tag)) return builtin.make;
  return nullptr;
}

CControlUI* CreateBuiltinControl(std::string_view tag) {
  const ControlMaker make = BuiltinControlMaker(tag);
  return make ? make() : nullptr;
}

}  // namespace mousecfg
