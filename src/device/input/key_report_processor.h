#pragma once
// Turns the device's input report 5 into link-state messages and device events: a key release
// gives an event by the key's function on the current profile, a new DPI value gives a
// DPI-changed event. Used by the input threads and, for the Bluetooth key report, by the UI
// thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>

#include "device/catalogue/device_record.h"
#include "device/events/device_event_queue.h"
#include "device/events/main_window_channel.h"
#include "device/input/key_function_source.h"
#include "device/input/key_led_maps.h"
#include "platform/fs/fs.h"

namespace mousecfg {

inline constexpr int kDeviceKeyCount = 20;
inline constexpr uint8_t kKeyReportId = 5;

// What an input thread knows of its catalogue record.
struct InputRecordInfo {
  int DevType = 0;
  int isUSB = 0;
  std::string DevFolder;
};

struct KeyStepOptions {
  int deviceIndex = 0;
  bool rateKeyEvents = true;  // the report-rate function gives an event
  bool dpiDebugText = true;
};

class KeyReportProcessor {
 public:
  KeyReportProcessor(DeviceEventQueue& queue, KeyAndLedMaps& maps, const KeyFunctionSource& keys,
                     MainWindowChannel& window, ProgramFolder folder, std::atomic<int>& bleLinkActive);

  // One report read from a mouse record's read collection (bytes beyond the report read 0).
  // Link changes are sent as WM_DeviceStatusPoll (waiting unless stop is requested); a receiver
  // whose link went down also posts WM_BleConnectRequest.
  void OnInputReport(int recordIndex, const InputRecordInfo& record, std::span<const uint8_t> report,
                     std::stop_token stop = {});
  // The 20 device keys: a release queues the event of the key's function.
  void RunKeyStep(std::span<const uint8_t> report, const std::string& devFolder,
                  const KeyStepOptions& options, std::stop_token stop = {});
  // Stores the report's DPI value; a change since the last report queues a DPI-changed event.
  void RunDpiStep(std::span<const uint8_t> report, int deviceIndex);

  std::atomic<int> WirelessLinkUp{0};
  std::array<std::atomic<int>, kDeviceKeyCount> LastKeyStates{};
  std::atomic<int> ReportedDpi{0};
  std::atomic<int> PreviousReportedDpi{-1};

 private:
  void OnKeyReleased(int key, std::span<const uint8_t> report, const std::string& devFolder,
                     const KeyStepOptions& options, std::stop_token stop);

  DeviceEventQueue& queue_;
  KeyAndLedMaps& maps_;
  const KeyFunctionSource& keys_;
  MainWindowChannel& window_;
  ProgramFolder folder_;
  std::atomic<int>& bleLinkActive_;
};

}  // namespace mousecfg
