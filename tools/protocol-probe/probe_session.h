#pragma once
// Runs probe script lines against a fresh simulated mouse whose two vendor collections are the
// link's handles, on a virtual clock where every wait passes at once. Each exchange with the
// mouse and each result is printed to out as it happens.
#include <ostream>
#include <string>

#include "device/transport/device_link.h"
#include "sim/sim_ble_library.h"
#include "sim/sim_hid_backend.h"
#include "sim/wire_trace.h"

namespace mousecfg {

class ProbeSession {
 public:
  explicit ProbeSession(std::ostream& out);

  // Runs one script line. false when it could not be parsed or run (it has printed
  // "error: <line>" then).
  bool RunLine(const std::string& line);

 private:
  void Print(const WireExchange& exchange);
  bool Run(const std::vector<std::string>& words);
  bool RunSim(const std::vector<std::string>& words);
  void RunCatalogue(const std::string& dir);

  std::ostream& out_;
  ManualClock clock_;
  SimMouse mouse_;
  SimHidBackend simHid_{clock_};
  SimBleLibrary simBle_;
  TracingHidBackend hid_{simHid_, clock_, [this](const WireExchange& e) { Print(e); }};
  TracingBleLink ble_{simBle_, clock_, [this](const WireExchange& e) { Print(e); }};
  DeviceLink link_{hid_, &ble_, clock_};
};

}  // namespace mousecfg
