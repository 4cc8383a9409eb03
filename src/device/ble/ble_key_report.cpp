#include "device/ble/ble_key_report.h"

#include <array>

#include "platform/text/hex.h"

namespace mousecfg {

bool HandleBleKeyReport(KeyReportProcessor& reports, const std::vector<DeviceRecord>& catalogue,
                        std::string_view text) {
  if (catalogue.empty()) return false;
  std::array<std::uint8_t, kBleKeyReportBufferSize> report{};
  HexTextToBytes(text, report);
  constexpr KeyStepOptions kBleKeyStep{.deviceIndex = 0, .rateKeyEvents = false, .dpiDebugText = false};
  reports.RunKeyStep(report, catalogue.front().DevFolder, kBleKeyStep);
  reports.RunDpiStep(report, kBleKeyStep.deviceIndex);
  return true;
}

}  // namespace mousecfg
