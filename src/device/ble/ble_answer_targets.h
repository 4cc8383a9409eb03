#pragma once
// Where the device's answers over the Bluetooth link are stored: the mouse page's fields, by the
// page's own names, and the device link whose request block some answers complete. Made from the
// page on the UI thread, which is where the answers are handled.
#include <array>
#include <atomic>
#include <cstdint>

#include "config/model/mouse_config_model.h"
#include "device/apply/apply_page.h"
#include "device/transport/device_link.h"

namespace mousecfg {

struct BleAnswerTargets {
  MouseConfigModel& config;  // the record and the device folder
  std::atomic<int>& currentProfile;
  std::atomic<int>& currentLedMode;
  std::array<std::atomic<std::uint16_t>, kStampCount>& deviceStamps;  // as last read from the mouse
  DeviceLink& link;

  static BleAnswerTargets Of(ApplyPage& page) {
    return {page.config, page.currentProfile, page.currentLedMode, page.deviceStamps, page.deviceLink};
  }
};

}  // namespace mousecfg
