#include "device/input/event_dispatch.h"

#include "device/events/device_messages.h"

namespace mousecfg {
namespace {

constexpr int kLightingValueMask = 0xBF;
constexpr int kLastDeviceKey = 19;

bool IsMouseRecord(const std::vector<DeviceRecord>& records, int index) {
  return index >= 0 && index < static_cast<int>(records.size()) && records[index].DevType == kDevTypeMouse;
}

}  // namespace

void DispatchDeviceEvent(const DeviceEvent& event, const KeyAndLedMaps& maps,
                         const std::vector<DeviceRecord>& records, MainWindowChannel& window,
                         std::stop_token stop) {
  if (event.KeyIndex > kLastDeviceKey) return;
  const auto pageKey = maps.PageKeyIndex(event.KeyIndex + 1);
  if (!pageKey) return;
  const auto wParam = [&](int value) { return static_cast<std::uintptr_t>(*pageKey * 256 + value); };
  const std::intptr_t device = event.DeviceIndex;
  switch (event.Type) {
    case kDpiKeyEvent:
      if (event.Value != 0) window.Post(WM_DeviceDpiKey, wParam(event.Value), device);
      break;
    case kProfileKeyEvent:
      window.Post(WM_DeviceProfileKey, wParam(event.Value), device);
      break;
    case kLightingKeyEvent:
      if (IsMouseRecord(records, event.DeviceIndex))
        window.Send(WM_DeviceLedKey, wParam(event.Value & kLightingValueMask), device, stop);
      break;
    case kRateKeyEvent:
      if (IsMouseRecord(records, event.DeviceIndex))
        window.Send(WM_DeviceRateKey, wParam(event.Value), device, stop);
      break;
    case kDpiChangedEvent:
      window.Post(WM_DeviceDpiChanged, 0, device);
      break;
    default:
      break;
  }
}

}  // namespace mousecfg
