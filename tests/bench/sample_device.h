#pragma once
// The sample device's Config folder copied into a temporary folder, and its configuration read
// from there as the program reads it (sensor chip 4), so that figures may save into it.
#include <filesystem>

#include "config/dpi/dpi_gears.h"
#include "config/model/mouse_config_model.h"
#include "support/temp_dir.h"

namespace mousecfg::bench {

inline const fs::path kSampleDevice = fs::path(MOUSECFG_SOURCE_RES) / "MouseVanta/MouseA";
inline constexpr int kSampleChip = 4;

struct SampleDeviceCopy {
  SampleDeviceCopy() {
    fs::copy(kSampleDevice / "Config", dir.path() / "Config", fs::copy_options::recursive);
    model.deviceFolder = dir.path();
    model.record.chipIndex = kSampleChip;
    model.LoadDeviceFeatures();
    model.record.Load(model.deviceFolder);
    model.LoadDpiTables(kSavedDpiListPrefix);
    model.record.RefreshKeyEntryTexts();
  }
  fs::path ConfigFile() const { return dir.path() / "Config/MouseConfig.json"; }

  TempDir dir;
  MouseConfigModel model;
};

}  // namespace mousecfg::bench
