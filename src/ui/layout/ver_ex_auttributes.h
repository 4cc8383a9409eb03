#pragma once
// A described selectable card ("optver"): moved and given all four state images whether or not a
// normal page image is given; inside it the children "switch", "value" and "color" get fixed
// places ("switch" also its images from a fixed part of the page images). Its visibility is never
// set. Owned by its CContainerInfo; UI thread.
#include "ui/layout/control_attributes.h"

namespace mousecfg {

class VerExAuttributes : public CControlAttributes {
 public:
  bool Apply(CPaintManagerUI& manager, const PageImages& pages) const override;
};

}  // namespace mousecfg
