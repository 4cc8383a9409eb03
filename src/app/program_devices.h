#pragma once
// The device side of the program for a device mode: the HID backend, its arrival and removal
// notices and the Bluetooth library, real or simulated. The simulated mice are the sample
// catalogue's cable and receiver records, and a mouse whose peer is the simulated Bluetooth
// library. Made by the program entry before the main window and kept until after it; the
// simulated parts are safe to use from any thread. With MOUSECFG_SIM_UNPLUG_AFTER_MS set, a thread
// of its own makes the simulated HID mice vanish after that many milliseconds of real time,
// without a removal notice, as a mouse pulled out before the system noticed.
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/program_environment.h"
#include "platform/ble/ble_link.h"
#include "platform/hid/hid_backend.h"
#include "platform/hid/hid_hotplug.h"

namespace mousecfg {

class SimMouse;
class SimMouseButtons;
class SimHotplugSource;

// The simulated HID mice a UI script can plug in and out.
enum class SimPlugDevice { kCable, kReceiver };

class ProgramDevices {
 public:
  explicit ProgramDevices(DeviceMode mode);
  ~ProgramDevices();
  ProgramDevices(const ProgramDevices&) = delete;
  ProgramDevices& operator=(const ProgramDevices&) = delete;

  HidBackend& Hid() { return *hid_; }
  HidHotplugSource& Notices() { return *notices_; }
  // One that reports itself absent when there is no Bluetooth library.
  IBleLink& Ble() { return *ble_; }

  // Whether the simulated cable and receiver mice can be plugged in and out: in the modes "sim",
  // "sim-receiver" and "sim-both".
  bool CanPlug() const { return simNotices_ != nullptr; }
  // Plugs the mouse in (or out) with the notice a system gives; false, changing nothing, when it
  // cannot be plugged or already is (or is not).
  bool Plug(SimPlugDevice device, bool in);
  // The plugged simulated mouse (the cable before the receiver) sends its key report with dpi;
  // before its first one it sends one with the DPI it had, so that the program sees a change.
  // False when no simulated HID mouse is plugged in.
  bool SendDpi(int dpi);

 private:
  std::unique_ptr<SimMouse> cable_;
  std::unique_ptr<SimMouse> receiver_;
  std::unique_ptr<SimMouse> bluetooth_;  // reached only through the simulated Bluetooth library
  std::unique_ptr<HidBackend> hid_;
  std::unique_ptr<HidHotplugSource> notices_;
  SimHotplugSource* simNotices_ = nullptr;  // notices_, when the HID mice are simulated
  std::string cablePath_;                   // the node of a plugged-in simulated mouse; empty: out
  std::string receiverPath_;
  std::unique_ptr<SimMouseButtons> cableButtons_;  // made by the first SendDpi to that mouse
  std::unique_ptr<SimMouseButtons> receiverButtons_;
  std::unique_ptr<IBleLink> ble_;
  std::jthread unplugTimer_;  // last: stopped before the mice go
};

}  // namespace mousecfg
