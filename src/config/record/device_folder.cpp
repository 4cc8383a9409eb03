#include "config/record/device_folder.h"

namespace mousecfg {

fs::path DeviceFeatureFile(const fs::path& deviceFolder) {
  return FindCaseInsensitive(deviceFolder, "Config/DeviceFeature.ini")
      .value_or(deviceFolder / "Config" / "DeviceFeature.ini");
}

}  // namespace mousecfg
