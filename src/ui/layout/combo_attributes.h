#pragma once
// A described combo box ("combo"): moved and given a button's state images; nothing without a position. Owned
// by its CContainerInfo; UI thread.
#include "ui/layout/control_attributes.h"

namespace mousecfg {

class CComboAttributes : public CControlAttributes {
 public:
  bool Apply(CPaintManagerUI& manager, const PageImages& pages) const override;
};

}  // namespace mousecfg
