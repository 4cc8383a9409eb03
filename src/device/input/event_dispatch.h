#pragma once
// Turns one queued device event into its window message: DPI key, profile key and DPI changed
// are posted; lighting key and report-rate key (mouse records only) are sent and waited for.
#include <stop_token>
#include <vector>

#include "device/catalogue/device_record.h"
#include "device/events/device_event.h"
#include "device/events/main_window_channel.h"
#include "device/input/key_led_maps.h"

namespace mousecfg {

void DispatchDeviceEvent(const DeviceEvent& event, const KeyAndLedMaps& maps,
                         const std::vector<DeviceRecord>& records, MainWindowChannel& window,
                         std::stop_token stop = {});

}  // namespace mousecfg
