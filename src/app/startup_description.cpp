#include "app/startup_description.h"

#include "platform/debug/debug_output.h"
#include "platform/ini/ini.h"
#include "platform/sys/file_name.h"

namespace mousecfg {

fs::path StartupDescriptionPath(const ProgramFolder& folder) {
  return folder.Resolve(kStartupDescriptionFile);
}

std::string ReadInstanceName(const fs::path& description) {
  std::string name = IniReadString(description, kInitSection, kMutexNameKey);
  if (IsUsableFileName(name)) return name;
  DebugOutput("start-up description: MutexName \"" + name + "\" cannot name files; using " +
              kFallbackInstanceName);
  return kFallbackInstanceName;
}

std::string ReadSkinFolder(const fs::path& description) {
  const std::string folder = NormalizeSeparators(IniReadString(description, kConfigSection, kResPathKey));
  const fs::path path(folder);
  bool climbs = path.is_absolute();
  for (const auto& part : path) climbs = climbs || part == "..";
  if (!climbs) return folder;
  DebugOutput("start-up description: ResPath \"" + folder + "\" leaves the program folder; ignored");
  return {};
}

}  // namespace mousecfg
