#pragma once
// A described option ("option", and every entry of an unknown or missing "type"): moved, its normal, hot,
// pushed and selected images cut from the page images (selected from the pressed one). Owned by its
// CContainerInfo; UI thread.
#include "ui/layout/control_attributes.h"

namespace mousecfg {

// The state images of an option (and of a selectable card): a button's, and the selected image cut
// from the pressed page image. Attribute names are matched without regard to case, so this is
// also what a layout's "Selectedimage" sets.
inline constexpr StateImageSlot kOptionStateImages[] = {
    {"normalimage", &PageImages::normal},
    {"hotimage", &PageImages::hover},
    {"pushedimage", &PageImages::pressed},
    {"selectedimage", &PageImages::pressed},
};

class COptionAttributes : public CControlAttributes {
 public:
  bool Apply(CPaintManagerUI& manager, const PageImages& pages) const override;
};

}  // namespace mousecfg
