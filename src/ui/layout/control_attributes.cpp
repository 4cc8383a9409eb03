/*
 * Reads one Controlinfo entry into a name, a visibility and a rectangle, and gives subclasses the
 * shared steps that apply them. Each of Load's steps runs only when the one before it succeeded.
 * ApplyPageCut combines position, cut state images and visibility for the kinds that are drawn
 * from the page images.
 */
#include "ui/layout/control_attributes.h"

#include "ui/layout/layout_reading.h"

namespace mousecfg {

void CControlAttributes::Load(const Json& entry) {
  if (LoadName(entry) && LoadVisible(entry)) LoadPos(entry);
}

bool CControlAttributes::LoadName(const Json& entry) {
  auto name = ReadLayoutText(entry, "ctrlname", Where());
  if (name) name_ = std::move(*name);
  return name.has_value();
}

bool CControlAttributes::LoadVisible(const Json& entry) {
  // An absent "visible" is no error: it reads as kVisNoChange, so ApplyVisibility later leaves the
  // control alone.
  if (!entry.contains("visible")) {
    visible_ = kVisNoChange;
    return true;
  }
  auto visible = ReadLayoutText(entry, "visible", Where());
  if (visible) visible_ = std::move(*visible);
  return visible.has_value();
}

void CControlAttributes::LoadPos(const Json& entry) {
  if (!entry.contains("pos")) return;
  // Only a fully readable pos clears posFlag_, which is what HasPosition tests; otherwise rect_
  // stays unset and the apply steps skip it.
  if (auto rect = ReadLayoutPos(entry["pos"], Where())) {
    rect_ = *rect;
    posFlag_.clear();
  }
}

std::string CControlAttributes::Where() const {
  return name_.empty() ? std::string("an entry") : "entry \"" + name_ + "\"";
}

void CControlAttributes::ApplyPos(CControlUI& control) const { control.SetAttribute("pos", PosText(rect_)); }

void CControlAttributes::ApplyVisibility(CControlUI& control) const {
  if (visible_ != kVisNoChange && !visible_.empty()) control.SetAttribute("visible", visible_);
}

void CControlAttributes::SetCutImages(CControlUI& control, const PageImages& pages,
                                      std::span<const StateImageSlot> slots, const RECT& source) {
  for (const StateImageSlot& slot : slots)
    if (auto image = CutStateImage(pages, pages.*slot.page, source))
      control.SetAttribute(slot.attribute, *image);
}

bool CControlAttributes::ApplyPageCut(CPaintManagerUI& manager, const PageImages& pages,
                                      std::span<const StateImageSlot> slots,
                                      VisibilityWithoutPos withoutPos) const {
  CControlUI* control = manager.FindControl(name_);
  if (!control) return false;
  // An empty normal page image means nothing is cut: with a position only "pos" is set, and
  // visibility is skipped as well.
  const bool withImages = !pages.normal.empty();
  if (HasPosition()) {
    ApplyPos(*control);
    if (!withImages) return true;
    SetCutImages(*control, pages, slots, rect_);
    ApplyVisibility(*control);
  } else if (withoutPos == VisibilityWithoutPos::kApplied && withImages) {
    ApplyVisibility(*control);
  }
  return true;
}

}  // namespace mousecfg
