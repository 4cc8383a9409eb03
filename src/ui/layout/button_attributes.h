#pragma once
// A described button ("button"): moved, its normal, hot and pushed images cut from the page
// images; its visibility is set even without a position. Owned by its CContainerInfo; UI thread.
#include "ui/layout/control_attributes.h"

namespace mousecfg {

// The state images of a button (and of a combo box, which shows the same states).
inline constexpr StateImageSlot kButtonStateImages[] = {
    {"normalimage", &PageImages::normal},
    {"hotimage", &PageImages::hover},
    {"pushedimage", &PageImages::pressed},
};

class CButtonAttributes : public CControlAttributes {
 public:
  bool Apply(CPaintManagerUI& manager, const PageImages& pages) const override;
};

}  // namespace mousecfg
