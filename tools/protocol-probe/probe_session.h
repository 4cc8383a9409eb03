#pragma once
// Runs probe script lines against a fresh simulated mouse whose two vendor collections are the
// link's handles, on a virtual clock where every wait passes at once. Each exchange with the
// mouse and each result is printed to out as it happens.
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "device/transport/device_link.h"
#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"
#include "sim/sim_ble_library.h"
#include "sim/sim_hid_backend.h"
#include "sim/sim_ui_thread.h"
#include "sim/wire_trace.h"
#include "tools/protocol-probe/probe_page.h"

namespace mousecfg {

class ProbeSession {
 public:
  explicit ProbeSession(std::ostream& out);
  ~ProbeSession();

  // Runs one script line. false when it could not be parsed or run (it has printed
  // "error: <line>" then).
  bool RunLine(const std::string& line);

 private:
  void Print(const WireExchange& exchange);
  bool Run(const std::vector<std::string>& words);
  bool RunSim(const std::vector<std::string>& words);
  void RunCatalogue(const std::string& dir);
  // The configuration, image and apply worker commands (probe_page_commands.cpp).
  bool RunPage(const std::vector<std::string>& words);
  bool SetOption(const std::string& name, int value);
  bool SetFlag(const std::string& name, int value);

  std::ostream& out_;
  ManualClock clock_;
  SimMouse mouse_;
  SimHidBackend simHid_;
  SimBleLibrary simBle_;
  TracingHidBackend hid_{simHid_, clock_, [this](const WireExchange& e) { Print(e); }};
  TracingBleLink ble_{simBle_, clock_, [this](const WireExchange& e) { Print(e); }};
  DeviceLink link_{hid_, &ble_, clock_};

  FakeFileDialogs dialogs_;
  FakeMessageBoxes messageBoxes_;
  MacroStore macroStore_{ProgramFolder("."), dialogs_, messageBoxes_};
  SimUiThread ui_;
  ProbeApplyPage page_{link_, macroStore_, ui_};
  int chip_ = 4;
  std::mt19937 stampSource_{1};
};

}  // namespace mousecfg
