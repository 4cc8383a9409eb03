/*
 * Reads the instance name and the skin folder from the start-up description, replacing a value
 * that cannot serve with a fallback and logging the value dropped.
 */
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

bool LeavesProgramFolder(std::string_view folder) {
  const fs::path path(NormalizeSeparators(folder));
  bool climbs = path.is_absolute();
  // Any ".." part counts, even one that comes back: "skin/../skin" climbs, while "..skin" is a
  // plain name.
  for (const auto& part : path) climbs = climbs || part == "..";
  return climbs;
}

std::string ReadSkinFolder(const fs::path& description) {
  const std::string folder = NormalizeSeparators(IniReadString(description, kConfigSection, kResPathKey));
  // An absolute ResPath such as "/usr/share" yields the program folder itself.
  if (!LeavesProgramFolder(folder)) return folder;
  DebugOutput("start-up description: ResPath \"" + folder + "\" leaves the program folder; ignored");
  return {};
}

}  // namespace mousecfg
