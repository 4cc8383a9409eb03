/*
 * Applies a combo entry the way a button is applied, except that without a position its visibility
 * is left untouched.
 */
#include "ui/layout/combo_attributes.h"

#include "ui/layout/button_attributes.h"

namespace mousecfg {

bool CComboAttributes::Apply(CPaintManagerUI& manager, const PageImages& pages) const {
  return ApplyPageCut(manager, pages, kButtonStateImages, VisibilityWithoutPos::kKept);
}

}  // namespace mousecfg
