// The Bluetooth event texts on a sample page: the first input byte picks the event and how the
// request block stands, the rest is the event's text. Bit 7 clear: a read answer of kind
// (byte AND 0x0F), the block's sub-kind and lighting read part both (byte >> 4); bits 7 and 6
// 10: a key report; 11: a battery level. Beside the sanitizers: the current DPI level of every
// profile stays 0..7, the page's current profile 0..2, its lighting mode 0..13, a battery 0..100.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "device/ble/ble_key_report.h"
#include "device/ble/ble_status_report.h"
#include "device/dispatch/device_commands.h"
#include "immediate_window.h"
#include "platform/hid/hidapi_backend.h"
#include "sim/sim_ble_library.h"

namespace mousecfg {
namespace {

#define BLE_FUZZ_CHECK(condition) ((condition) ? void() : __builtin_trap())

const fs::path kSampleRoot = fs::path(MOUSECFG_SOURCE_RES).parent_path();
const fs::path kSampleDevice = kSampleRoot / "res/MouseVanta/MouseA";

const MouseConfigModel& SampleConfig() {
  static const MouseConfigModel sample = [] {
    MouseConfigModel config;
    config.deviceFolder = kSampleDevice;  // only read
    config.LoadDeviceFeatures();
    config.record.Load(config.deviceFolder);
    return config;
  }();
  return sample;
}

void Answer(std::uint8_t pick, std::string_view text) {
  static HidapiBackend noHid;  // never reached: every send goes to the Bluetooth library
  ManualClock clock;
  clock.SetAutoAdvance(true);
  SimBleLibrary ble;
  DeviceLink link(noHid, &ble, clock);
  link.BleLinkActive = 1;
  const std::uint8_t part = pick >> 4;
  link.DeviceRequest.SubKind = part;
  link.DeviceRequest.LightingReadPart = part;

  MouseConfigModel config = SampleConfig();
  std::atomic<int> currentProfile{1};
  std::atomic<int> currentLedMode{config.record.ledModes[1][0].curselmode};
  std::array<std::atomic<std::uint16_t>, kStampCount> deviceStamps{};
  const BleAnswerTargets page{config, currentProfile, currentLedMode, deviceStamps, link};
  const BleStatusUpdate update = HandleBleStatusReport(page, text, pick & 0x0F, true);

  for (const DpiProfile& profile : config.record.dpiProfiles)
    BLE_FUZZ_CHECK(profile.cruseldpi >= 0 && profile.cruseldpi < kDpiLevelCount);
  BLE_FUZZ_CHECK(currentProfile >= 0 && currentProfile < kProfileCount);
  BLE_FUZZ_CHECK(currentLedMode >= 0 && currentLedMode < kLedModeCount);
  if (update.battery) BLE_FUZZ_CHECK(update.battery->level >= 0 && update.battery->level <= kBatteryFull);
}

void KeyReport(std::string_view text) {
  static const MouseConfigRecord record = SampleConfig().record;
  RecordKeyFunctions keys(record);
  fuzz::ImmediateWindow window;
  DeviceEventQueue queue;
  KeyAndLedMaps maps;
  std::atomic<int> bleLinkActive{1};
  KeyReportProcessor reports(queue, maps, keys, window, ProgramFolder(kSampleRoot), bleLinkActive);
  std::vector<DeviceRecord> catalogue(1);
  catalogue[0].DevFolder = "MouseA";
  // Twice: keys pressed by the first report are released by the second, all zero.
  HandleBleKeyReport(reports, catalogue, text);
  HandleBleKeyReport(reports, catalogue, "");
  while (queue.Size() > 0) {
    BLE_FUZZ_CHECK(queue.WaitFront({})->DeviceIndex == 0);
    queue.PopFront();
  }
}

}  // namespace
}  // namespace mousecfg

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mousecfg;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 0x80) == 0) {
    Answer(data[0], text);
  } else if ((data[0] & 0x40) == 0) {
    KeyReport(text);
  } else if (const auto battery = BatteryOfEvent(text)) {
    BLE_FUZZ_CHECK(battery->level >= 0 && battery->level <= kBatteryFull);
  }
  return 0;
}
