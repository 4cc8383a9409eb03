#include "platform/dui/color_palette.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/edit.h"
#include "platform/dui/gif_anim.h"
#include "platform/dui/progress.h"
#include "platform/dui/tree_view.h"
#include "platform/text/text.h"

namespace mousecfg {

CControlUI* CreateBuiltinControl(std::string_view tag) {
  const std::string t = AsciiLower(tag);
  if (t == "control") return new CControlUI;
  if (t == "container") return new CContainerUI;
  if (t == "verticallayout") return new CVerticalLayoutUI;
  if (t == "horizontallayout") return new CHorizontalLayoutUI;
  if (t == "tablayout") return new CTabLayoutUI;
  if (t == "label") return new CLabelUI;
  if (t == "text") return new CTextUI;
  if (t == "button") return new CButtonUI;
  if (t == "option") return new COptionUI;
  if (t == "checkbox") return new CCheckBoxUI;
  if (t == "edit") return new CEditUI;
  if (t == "progress") return new CProgressUI;
  if (t == "slider") return new CSliderUI;
  if (t == "combo") return new CComboUI;
  if (t == "list") return new CListUI;
  if (t == "listlabelelement") return new CListLabelElementUI;
  if (t == "listcontainerelement") return new CListContainerElementUI;
  if (t == "treeview") return new CTreeViewUI;
  if (t == "treenode") return new CTreeNodeUI;
  if (t == "colorpalette") return new CColorPaletteUI;
  if (t == "gifanim") return new CGifAnimUI;
  return nullptr;
}

}  // namespace mousecfg
