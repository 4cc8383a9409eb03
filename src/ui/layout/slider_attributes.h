#pragma once
// A described slider ("slider"): reads "ctrlname", "thumbimage" (required, kept, not applied) and
// "pos", never "visible"; applying only moves it. Owned by its CContainerInfo; UI thread.
#include "ui/layout/control_attributes.h"

namespace mousecfg {

class SliderAttributes : public CControlAttributes {
 public:
  void Load(const Json& entry) override;
  bool Apply(CPaintManagerUI& manager, const PageImages& pages) const override;
  const std::string& GetThumbImage() const { return thumbImage_; }

 private:
  std::string thumbImage_;
};

}  // namespace mousecfg
