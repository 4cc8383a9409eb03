/*
 * Reads and applies a slider entry, which needs "thumbimage" between its name and its position;
 * "visible" and the page images are ignored.
 */
#include "ui/layout/slider_attributes.h"

#include "ui/layout/layout_reading.h"

namespace mousecfg {

void SliderAttributes::Load(const Json& entry) {
  if (!LoadName(entry)) return;
  auto thumb = ReadLayoutText(entry, "thumbimage", Where());
  // A missing name or thumb image stops the reading before "pos", so Apply leaves the slider where
  // it is.
  if (!thumb) return;
  thumbImage_ = std::move(*thumb);
  LoadPos(entry);
}

bool SliderAttributes::Apply(CPaintManagerUI& manager, const PageImages&) const {
  CControlUI* control = manager.FindControl(GetName());
  if (!control) return false;
  if (HasPosition()) ApplyPos(*control);
  return true;
}

}  // namespace mousecfg
