#pragma once
// The controls of the program's own skin tags, for every window and tool that builds the shipped
// skins: "AnimLayout" (any case) and the selectable card "VerticalLayoutEx" (exactly so written).
// Null for any other tag.
#include <string_view>

#include "platform/dui/control.h"

namespace mousecfg {

CControlUI* CreateProgramControl(std::string_view tag);

}  // namespace mousecfg
