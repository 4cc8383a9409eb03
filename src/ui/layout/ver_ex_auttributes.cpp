/*
 * Applies a card entry. The card is moved and given the option state images cut at its own
 * rectangle. Its children are then given fixed positions.
 */
#include "ui/layout/ver_ex_auttributes.h"

#include "ui/layout/option_attributes.h"

namespace mousecfg {

namespace {

// The switch of every card is drawn from the same part of the page images.
constexpr RECT kSwitchSource{222, 47, 255, 53};

struct CardChild {
  std::string_view name;
  RECT pos;
  bool withImages;
};
constexpr CardChild kCardChildren[] = {
    {"switch", {34, 9, 67, 15}, true},
    {"value", {0, 40, 40, 70}, false},
    {"color", {0, 80, 40, 90}, false},
};

}  // namespace

bool VerExAuttributes::Apply(CPaintManagerUI& manager, const PageImages& pages) const {
  CControlUI* card = manager.FindControl(GetName());
  if (!card) return false;
  // Without a position nothing is set, not even on the children.
  if (!HasPosition()) return true;
  ApplyPos(*card);
  SetCutImages(*card, pages, kOptionStateImages, GetRect());
  for (const CardChild& child : kCardChildren) {
    CControlUI* control = manager.FindSubControlByName(card, child.name);
    if (!control) continue;
    control->SetAttribute("pos", PosText(child.pos));
    // Only "switch" gets images, cut from kSwitchSource for every card; a child the card lacks is
    // skipped.
    if (child.withImages) SetCutImages(*control, pages, kOptionStateImages, kSwitchSource);
  }
  return true;
}

}  // namespace mousecfg
