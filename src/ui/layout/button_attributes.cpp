/*
 * Applies a button entry through ApplyPageCut, which sets its visibility even when it has no
 * position.
 */
#include "ui/layout/button_attributes.h"

namespace mousecfg {

bool CButtonAttributes::Apply(CPaintManagerUI& manager, const PageImages& pages) const {
  return ApplyPageCut(manager, pages, kButtonStateImages, VisibilityWithoutPos::kApplied);
}

}  // namespace mousecfg
