#include "config/model/mouse_config_model.h"

#include "config/dpi/dpi_gears.h"
#include "config/files/mouse_config_file.h"

namespace mousecfg {

void MouseConfigModel::LoadDeviceFeatures() { record.LoadDeviceFeatures(deviceFolder); }

void MouseConfigModel::LoadLedModeEnables() { mousecfg::LoadLedModeEnables(ledModeEnables, deviceFolder); }

void MouseConfigModel::LoadDpiTables(std::string_view prefix) {
  mousecfg::LoadDpiTables(record, deviceFolder, prefix);
}

bool MouseConfigModel::SaveDpiTables() const { return mousecfg::SaveDpiTables(record, deviceFolder); }

void MouseConfigModel::SaveConfigAndDpiTables() const {
  record.Save(DeviceConfigFile(deviceFolder, kMouseConfigFileName));
  SaveDpiTables();
}

void MouseConfigModel::TakeChipIndex(int chip) {
  chipIndexChanged = chip != lastChipIndex;
  lastChipIndex = chip;
  record.chipIndex = chip;
  LoadDeviceFeatures();
}

void MouseConfigModel::ApplyDueDpiLists() {
  if (reloadFactoryDpiLists) {
    LoadDpiTables(kFactoryDpiListPrefix);
    SaveDpiTables();
    reloadFactoryDpiLists = false;
  } else if (chipIndexChanged) {
    LoadDpiTables(kSavedDpiListPrefix);
    chipIndexChanged = false;
  }
}

}  // namespace mousecfg
