#pragma once
// Where a device folder keeps its description.
#include "platform/fs/fs.h"

namespace mousecfg {

// deviceFolder/Config/DeviceFeature.ini, matched without regard to case when the exact path
// does not exist.
fs::path DeviceFeatureFile(const fs::path& deviceFolder);

}  // namespace mousecfg
