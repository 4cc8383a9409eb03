#include "device/input/key_report_processor.h"

#include "device/events/device_messages.h"
#include "platform/debug/debug_output.h"

namespace mousecfg {
namespace {

// Report bytes.
constexpr size_t kLinkByte = 1;
constexpr size_t kKeysLowByte = 2;
constexpr size_t kKeysHighByte = 3;
constexpr size_t kProfileValueByte = 6;
constexpr size_t kRateValueByte = 7;
constexpr size_t kDpiLevelByte = 8;
constexpr size_t kLightingValueByte = 9;
constexpr size_t kDpiLowByte = 11;
constexpr size_t kDpiHighByte = 12;

uint8_t Byte(std::span<const uint8_t> report, size_t index) {
  return index < report.size() ? report[index] : 0;
}

int KeyState(std::span<const uint8_t> report, int key) {
  if (key < 8) return (Byte(report, kKeysLowByte) >> key) & 1;
  if (key < 16) return (Byte(report, kKeysHighByte) >> (key - 8)) & 1;
  return 0;
}

}  // namespace

KeyReportProcessor::KeyReportProcessor(DeviceEventQueue& queue, KeyAndLedMaps& maps,
                                       const KeyFunctionSource& keys, MainWindowChannel& window,
                                       ProgramFolder folder, std::atomic<int>& bleLinkActive)
    : queue_(queue),
      maps_(maps),
      keys_(keys),
      window_(window),
      folder_(std::move(folder)),
      bleLinkActive_(bleLinkActive) {}

void KeyReportProcessor::OnInputReport(int recordIndex, const InputRecordInfo& record,
                                       std::span<const uint8_t> report, std::stop_token stop) {
  if (record.DevType != kDevTypeMouse) return;
  bleLinkActive_ = 0;
  if (record.isUSB != 0) {
    if (WirelessLinkUp == 0) {
      WirelessLinkUp = 1;
      window_.Send(WM_DeviceStatusPoll, kStatusPollLinkChanged, kStatusPollLightCheck, stop);
    }
  } else if (Byte(report, kLinkByte) != WirelessLinkUp) {
    WirelessLinkUp = Byte(report, kLinkByte);
    window_.Send(WM_DeviceStatusPoll, kStatusPollLinkChanged, kStatusPollFullCheck, stop);
    if (WirelessLinkUp == 0) window_.Post(WM_BleConnectRequest, 0, 0);
  }
  if (Byte(report, 0) != kKeyReportId || WirelessLinkUp == 0) return;
  RunKeyStep(report, record.DevFolder, {recordIndex, true, true}, stop);
  RunDpiStep(report, recordIndex);
}

void KeyReportProcessor::RunKeyStep(std::span<const uint8_t> report, const std::string& devFolder,
                                    const KeyStepOptions& options, std::stop_token stop) {
  for (int key = 0; key < kDeviceKeyCount; ++key) {
    const int state = KeyState(report, key);
    if (state == LastKeyStates[key]) continue;
    if (state == 1) {
      LastKeyStates[key] = 1;
      continue;
    }
    OnKeyReleased(key, report, devFolder, options, stop);
    if (stop.stop_requested()) return;
    LastKeyStates[key] = 0;
  }
}

void KeyReportProcessor::OnKeyReleased(int key, std::span<const uint8_t> report, const std::string& devFolder,
                                       const KeyStepOptions& options, std::stop_token stop) {
  maps_.LoadKeyAndLedMaps(folder_.Resolve("res/MouseVanta/" + devFolder));
  const int pageKey = maps_.PageKeyIndex(key + 1).value_or(key);
  const int level = Byte(report, kDpiLevelByte) == 0 ? 1 : Byte(report, kDpiLevelByte);
  KeyFunctionCode code = 0;
  bool levelEnabled = false;
  if (!window_.Invoke(
          [&] {
            code = keys_.KeyFunctionOf(pageKey);
            levelEnabled = keys_.IsDpiLevelEnabled(level);
          },
          stop))
    return;

  DeviceEvent event{options.deviceIndex, 0, key, 0};
  switch (code) {
    case 6:
    case 11:
    case 12:
      if (!levelEnabled) return;
      event.Type = kDpiKeyEvent;
      event.Value = Byte(report, kDpiLevelByte);
      if (options.dpiDebugText)
        DebugOutput("***Devrespon****\n msg.devenent >>> 1\n msg.devid >>> " +
                    std::to_string(options.deviceIndex) + "\n msg.eventvalue1 >>> " + std::to_string(key) +
                    "\n");
      break;
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
      event.Type = kProfileKeyEvent;
      event.Value = Byte(report, kProfileValueByte);
      break;
    case 16:
    case 21:
      event.Type = kLightingKeyEvent;
      event.Value = Byte(report, kLightingValueByte);
      break;
    case 10:
      if (!options.rateKeyEvents) return;
      event.Type = kRateKeyEvent;
      event.Value = Byte(report, kRateValueByte);
      break;
    default:
      return;
  }
  queue_.Push(event);
}

void KeyReportProcessor::RunDpiStep(std::span<const uint8_t> report, int deviceIndex) {
  ReportedDpi = Byte(report, kDpiLowByte) | (Byte(report, kDpiHighByte) << 8);
  DebugOutput(std::to_string(ReportedDpi.load()));
  const int previous = PreviousReportedDpi;
  if (previous != -1 && previous != ReportedDpi) {
    queue_.Push({deviceIndex, kDpiChangedEvent, 0, 0});
  }
  PreviousReportedDpi = ReportedDpi.load();
}

}  // namespace mousecfg
