#include "ui/program_controls.h"

#include "platform/dui/anim_layout.h"

namespace mousecfg {

CControlUI* CreateProgramControl(std::string_view tag) { return CreateAnimLayout(tag); }

}  // namespace mousecfg
