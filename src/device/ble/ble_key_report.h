#pragma once
// The mouse's key report over the Bluetooth link: the text of a key report event (code
// 0x500..0x5FF) turned into device events as the input threads turn a cable report, with the
// Bluetooth link's differences: the report number and the link byte are not looked at, every
// event has device index 0, the report-rate function gives no event and DPI events write no
// debug text. Called by the main window on the UI thread.
#include <string_view>
#include <vector>

#include "device/catalogue/device_record.h"
#include "device/input/key_report_processor.h"

namespace mousecfg {

inline constexpr std::size_t kBleKeyReportBufferSize = 64;

// Decodes the text into 64 zeroed bytes and runs the key step (the key and lighting maps read
// from the device folder of catalogue record 0) and the DPI step. With an empty catalogue the
// report is ignored: false.
bool HandleBleKeyReport(KeyReportProcessor& reports, const std::vector<DeviceRecord>& catalogue,
                        std::string_view text);

}  // namespace mousecfg
