#include "device/input/key_function_source.h"

namespace mousecfg {

KeyFunctionCode RecordKeyFunctions::KeyFunctionOf(int pageKeyIndex) const {
  const int profile = record_.curporfile;
  if (profile < 0 || profile >= static_cast<int>(record_.keyMaps.size())) return 0;
  const KeyMap& keys = record_.keyMaps[profile];
  const auto found = keys.find(KeyButtonName(pageKeyIndex));
  return found == keys.end() ? 0 : found->second.functionCode;
}

bool RecordKeyFunctions::IsDpiLevelEnabled(int level) const {
  const int profile = record_.curporfile;
  if (profile < 0 || profile >= kProfileCount || level < 1) return false;
  const auto& levels = record_.dpiProfiles[profile].levels;
  return level <= static_cast<int>(levels.size()) && levels[level - 1].enabled != 0;
}

}  // namespace mousecfg
