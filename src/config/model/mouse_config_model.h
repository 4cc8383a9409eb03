#pragma once
// The configuration of the device shown on the mouse page: its record, its device folder, the
// lighting-mode visibility lists and the flags that decide when the per-chip DPI lists are
// applied. The mouse page owns one.
#include <string_view>

#include "config/description/device_features.h"
#include "config/record/mouse_config_record.h"
#include "platform/fs/fs.h"

namespace mousecfg {

// Whether a profile index read from the page, the record, the device or a message names one of
// the profiles.
constexpr bool IsProfileIndex(long long p) { return p >= 0 && p < kProfileCount; }
// Such an index, with profile 0 standing for any index that names none.
constexpr int ProfileIndexOrFirst(long long p) { return IsProfileIndex(p) ? static_cast<int>(p) : 0; }

class MouseConfigModel {
 public:
  MouseConfigRecord record;
  fs::path deviceFolder;
  LedModeEnableTable ledModeEnables;
  int lastChipIndex = -1;  // -1: no chip seen since start or since the link was reset
  bool chipIndexChanged = false;
  bool reloadFactoryDpiLists = false;

  void LoadDeviceFeatures();
  void LoadLedModeEnables();
  void LoadDpiTables(std::string_view prefix);
  bool SaveDpiTables() const;
  // The record to the device folder's MouseConfig.json, then the DPI lists: what the page saves
  // after every device write, on the apply button, at exit and when hiding to the tray.
  void SaveConfigAndDpiTables() const;

  // A chip index reported by the device (profile load, status poll, Bluetooth status): takes it
  // into the record, notes whether it differs from the one seen before, and reloads the
  // description for it.
  void TakeChipIndex(int chip);

  // First step of a DPI view refresh: after a reset the factory lists replace the levels' gears
  // and are saved as the current lists; otherwise, after a chip change, the saved lists of the
  // new chip are applied. Each clears its flag.
  void ApplyDueDpiLists();
};

}  // namespace mousecfg
