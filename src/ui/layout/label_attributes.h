#pragma once
// A described label ("label"): moved, its background cut from the normal page image. Owned by its
// CContainerInfo; UI thread.
#include "ui/layout/control_attributes.h"

namespace mousecfg {

class CLabelAttributes : public CControlAttributes {
 public:
  bool Apply(CPaintManagerUI& manager, const PageImages& pages) const override;
};

}  // namespace mousecfg
