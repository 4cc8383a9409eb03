/*
 * Applies a label entry, cutting only its background from the normal page image; without a
 * position nothing changes.
 */
#include "ui/layout/label_attributes.h"

namespace mousecfg {

namespace {
constexpr StateImageSlot kSlots[] = {
    {"bkimage", &PageImages::normal},
};
}  // namespace

bool CLabelAttributes::Apply(CPaintManagerUI& manager, const PageImages& pages) const {
  return ApplyPageCut(manager, pages, kSlots, VisibilityWithoutPos::kKept);
}

}  // namespace mousecfg
