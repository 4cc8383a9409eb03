#include "app/program_devices.h"

#include "platform/hid/hidapi_backend.h"
#include "platform/hid/udev_hotplug_source.h"
#include "sim/sim_ble_library.h"
#include "sim/sim_hid_backend.h"
#include "sim/sim_hotplug.h"

namespace mousecfg {
namespace {

// The sample catalogue's records (res/Home/Icons/Ndevice.json).
constexpr std::uint16_t kSampleVendorId = 0x1209;
constexpr std::uint16_t kSampleCableProductId = 0x0001;
constexpr std::uint16_t kSampleReceiverProductId = 0x0002;
constexpr const char* kSampleCableName = "MouseA Wired";
constexpr const char* kSampleReceiverName = "MouseA Receiver";

}  // namespace

ProgramDevices::ProgramDevices(DeviceMode mode) {
  if (mode == DeviceMode::kReal) {
    hid_ = std::make_unique<HidapiBackend>();
    notices_ = std::make_unique<UdevHotplugSource>();
    ble_ = std::make_unique<AbsentBleLink>();
    return;
  }
  auto sim = std::make_unique<SimHidBackend>(SystemClock());
  if (mode == DeviceMode::kSim || mode == DeviceMode::kSimBoth) {
    cable_ = std::make_unique<SimMouse>();
    sim->AddMouse(*cable_, kSampleVendorId, kSampleCableProductId, kSampleCableName);
  }
  if (mode == DeviceMode::kSimReceiver || mode == DeviceMode::kSimBoth) {
    receiver_ = std::make_unique<SimMouse>();
    sim->AddMouse(*receiver_, kSampleVendorId, kSampleReceiverProductId, kSampleReceiverName);
  }
  notices_ = std::make_unique<SimHotplugSource>(*sim);
  if (mode == DeviceMode::kSimBle) {
    bluetooth_ = std::make_unique<SimMouse>();
    ble_ = std::make_unique<SimBleLibrary>(*bluetooth_);
  } else {
    ble_ = std::make_unique<AbsentBleLink>();
  }
  hid_ = std::move(sim);
}

ProgramDevices::~ProgramDevices() = default;

}  // namespace mousecfg
