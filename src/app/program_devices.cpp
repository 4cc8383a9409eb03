/*
 * Builds the program's device sources for the chosen mode. Real mode uses the HID, hotplug and
 * absent Bluetooth pieces. The simulated modes plug up to two simulated mice into a simulated HID
 * backend before anything listens, or add a simulated Bluetooth mouse instead. Plug and SendDpi
 * then act on those simulated mice by the paths kept from plugging, and an empty path means that
 * mouse is unplugged. An optional environment delay starts a background thread that unplugs the
 * mice once it has passed.
 */
#include "app/program_devices.h"

#include <charconv>
#include <optional>

#include "platform/env/environment.h"
#include "platform/hid/hidapi_backend.h"
#include "platform/hid/udev_hotplug_source.h"
#include "platform/time/clock.h"
#include "sim/sim_ble_library.h"
#include "sim/sim_hid_backend.h"
#include "sim/sim_hotplug.h"
#include "sim/sim_mouse_buttons.h"

namespace mousecfg {
namespace {

// The sample catalogue's records (res/Home/Icons/Ndevice.json).
constexpr std::uint16_t kSampleVendorId = 0x1209;
// The vendor and product ids and names each simulated mouse is plugged with, both at start and
// again in Plug.
constexpr std::uint16_t kSampleCableProductId = 0x0001;
constexpr std::uint16_t kSampleReceiverProductId = 0x0002;
constexpr const char* kSampleCableName = "MouseA Wired";
constexpr const char* kSampleReceiverName = "MouseA Receiver";

// MOUSECFG_SIM_UNPLUG_AFTER_MS as a number of milliseconds; nullopt when unset or no such number
// (an int, so that the deadline stays far from the clock's range).
std::optional<Millis> UnplugDelayFromEnvironment() {
  const auto value = EnvironmentValue("MOUSECFG_SIM_UNPLUG_AFTER_MS");
  if (!value) return std::nullopt;
  int ms = 0;
  const char* end = value->data() + value->size();
  const auto [stop, error] = std::from_chars(value->data(), end, ms);
  // Only a whole non-negative int passes: "250ms" stops early and is refused, "-5" is refused, and
  // a value beyond int's range fails with an error.
  if (error != std::errc() || stop != end || ms < 0) return std::nullopt;
  return Millis{ms};
}

}  // namespace

ProgramDevices::ProgramDevices(DeviceMode mode) {
  if (mode == DeviceMode::kReal) {
    hid_ = std::make_unique<HidapiBackend>();
    notices_ = std::make_unique<UdevHotplugSource>();
    ble_ = std::make_unique<AbsentBleLink>();
    return;
  }
  auto sim = std::make_unique<SimHidBackend>();
  auto simNotices = std::make_unique<SimHotplugSource>(*sim);
  // In the Bluetooth mode there is no cable or receiver mouse and simNotices_ is not set here, so
  // Plug can never plug one.
  if (mode != DeviceMode::kSimBle) {
    cable_ = std::make_unique<SimMouse>();
    receiver_ = std::make_unique<SimMouse>();
    simNotices_ = simNotices.get();
  }
  // Plugged before anyone listens: the mice are simply there at start.
  if (mode == DeviceMode::kSim || mode == DeviceMode::kSimBoth)
    cablePath_ = simNotices->Plug(*cable_, kSampleVendorId, kSampleCableProductId, kSampleCableName);
  // A receiver mouse is plugged at start only in kSimReceiver and kSimBoth, and a cable mouse only
  // in kSim and kSimBoth.
  if (mode == DeviceMode::kSimReceiver || mode == DeviceMode::kSimBoth)
    receiverPath_ =
        simNotices->Plug(*receiver_, kSampleVendorId, kSampleReceiverProductId, kSampleReceiverName);
  // notices_ now owns the source, and simNotices_ still points at it.
  notices_ = std::move(simNotices);
  if (mode == DeviceMode::kSimBle) {
    bluetooth_ = std::make_unique<SimMouse>();
    ble_ = std::make_unique<SimBleLibrary>(*bluetooth_);
  } else {
    ble_ = std::make_unique<AbsentBleLink>();
  }
  hid_ = std::move(sim);

  const auto unplugDelay = UnplugDelayFromEnvironment();
  // No timer runs unless the delay was read and a cable or receiver mouse exists, so the
  // Bluetooth-only mode never unplugs.
  if (!unplugDelay || (!cable_ && !receiver_)) return;
  unplugTimer_ = std::jthread([this, delay = *unplugDelay](std::stop_token stop) {
    Clock& clock = SystemClock();
    // A stop requested before the deadline (std::jthread asks for one when it is destroyed) makes
    // WaitForStop return true, and nothing is unplugged.
    if (WaitForStop(clock, stop, clock.Now() + delay)) return;
    for (SimMouse* mouse : {cable_.get(), receiver_.get()})
      if (mouse != nullptr) mouse->UnplugAfterSets(0);
  });
}

ProgramDevices::~ProgramDevices() = default;

bool ProgramDevices::Plug(SimPlugDevice device, bool in) {
  if (!simNotices_) return false;
  const bool cable = device == SimPlugDevice::kCable;
  std::string& path = cable ? cablePath_ : receiverPath_;
  // Refuses a request that changes nothing. Plugging in with a path already held, or unplugging
  // with an empty path, returns false. For example, in=false with an empty path gives false ==
  // false and returns.
  if (in == !path.empty()) return false;
  if (!in) {
    simNotices_->Unplug(path);
    path.clear();
    return true;
  }
  SimMouse& mouse = cable ? *cable_ : *receiver_;
  // The mouse is plugged in again before it gets a fresh path from the hotplug source.
  mouse.PlugIn();
  path = cable ? simNotices_->Plug(mouse, kSampleVendorId, kSampleCableProductId, kSampleCableName)
               : simNotices_->Plug(mouse, kSampleVendorId, kSampleReceiverProductId, kSampleReceiverName);
  return true;
}

bool ProgramDevices::SendDpi(int dpi) {
  // With both mice plugged, the cable mouse gets the DPI.
  const bool cable = !cablePath_.empty();
  if (!cable && receiverPath_.empty()) return false;
  std::unique_ptr<SimMouseButtons>& buttons = cable ? cableButtons_ : receiverButtons_;
  // Button state is made on first use, one per mouse, and first sent unchanged.
  if (!buttons) {
    buttons = std::make_unique<SimMouseButtons>(cable ? *cable_ : *receiver_);
    buttons->Change(buttons->State());
  }
  SimKeyReportState state = buttons->State();
  // The cast keeps the value modulo 65536, so 70000 is sent as 4464 and -1 as 65535.
  state.dpi = static_cast<std::uint16_t>(dpi);
  buttons->Change(state);
  return true;
}

}  // namespace mousecfg
