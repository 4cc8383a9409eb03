/*
 * Maps a skin tag to a new control: "VerticalLayoutEx" by exact match, and every other tag through
 * CreateAnimLayout, which decides the rest.
 */
#include "ui/program_controls.h"

#include "platform/dui/anim_layout.h"
#include "platform/dui/vertical_layout_ex.h"

namespace mousecfg {

CControlUI* CreateProgramControl(std::string_view tag) {
  if (tag == "VerticalLayoutEx") return new CVerticalLayoutExUI;
  return CreateAnimLayout(tag);
}

}  // namespace mousecfg
