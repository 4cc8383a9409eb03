#include "config/settings/set_ini.h"

namespace mousecfg::set_ini {

fs::path SetIniPath(const ProgramFolder& folder) { return folder.Resolve("res/Set.ini"); }

}  // namespace mousecfg::set_ini
