/*
 * Applies an option entry: four state images are cut, and its visibility is kept when it has no
 * position.
 */
#include "ui/layout/option_attributes.h"

namespace mousecfg {

bool COptionAttributes::Apply(CPaintManagerUI& manager, const PageImages& pages) const {
  return ApplyPageCut(manager, pages, kOptionStateImages, VisibilityWithoutPos::kKept);
}

}  // namespace mousecfg
