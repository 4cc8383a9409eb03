#pragma once
// A device link on a fresh simulated mouse whose two vendor collections are already the
// link's handles, on a virtual clock that moves by each wait at once. Every exchange with the
// mouse (Bluetooth report texts among them, noted before they are sent) is collected in `wire`
// and, when set, handed to `onExchange` on the thread that made it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "device/dispatch/request_dispatch.h"
#include "device/transport/device_link.h"
#include "sim/sim_ble_library.h"
#include "sim/sim_hid_backend.h"
#include "sim/wire_trace.h"

namespace mousecfg {

// What a command looks like on the wire, report 6 as a whole.
inline FeatureReport CommandReport(std::uint8_t command, std::uint8_t sequence, std::uint8_t subKind,
                                   std::uint16_t value, std::uint8_t length,
                                   std::initializer_list<std::uint8_t> payload = {}) {
  FeatureReport report{6,
                       0,
                       0,
                       command,
                       sequence,
                       subKind,
                       static_cast<std::uint8_t>(value & 0xFF),
                       static_cast<std::uint8_t>(value >> 8),
                       length};
  std::copy(payload.begin(), payload.end(), report.begin() + 9);
  return report;
}

class LinkTest : public testing::Test {
 protected:
  LinkTest() {
    clock.SetAutoAdvance(true);
    const std::string path = simHid.AddMouse(mouse, 0x1209, 0x0001, "Sim Mouse");
    link.UseRecordHandles(simHid.Open(path, HidOpenMode::kRead), simHid.Open(path, HidOpenMode::kWrite));
  }

  void Stage(std::uint8_t kind, std::uint8_t subKind = 0) {
    link.DeviceRequest = {};
    link.DeviceRequest.Kind = kind;
    link.DeviceRequest.SubKind = subKind;
  }
  void Put(std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), link.DeviceRequest.Data.begin() + offset);
  }
  std::uint8_t* Data() { return link.DeviceRequest.Data.data(); }

  std::vector<WireExchange> Events(WireEvent event) const {
    std::vector<WireExchange> found;
    for (const WireExchange& exchange : wire) {
      if (exchange.event == event) found.push_back(exchange);
    }
    return found;
  }
  std::vector<FeatureReport> SetReports() const {
    std::vector<FeatureReport> reports;
    for (const WireExchange& exchange : Events(WireEvent::kSet)) {
      FeatureReport report{};
      std::copy_n(exchange.report.begin(), report.size(), report.begin());
      reports.push_back(report);
    }
    return reports;
  }

  ManualClock clock;
  SimMouse mouse{""};
  SimHidBackend simHid;
  SimBleLibrary simBle;
  std::vector<WireExchange> wire;
  std::function<void(const WireExchange&)> onExchange;
  TracingHidBackend hid{simHid, clock, [this](const WireExchange& e) {
                          wire.push_back(e);
                          if (onExchange) onExchange(e);
                        }};
  TracingBleLink ble{simBle, clock, [this](const WireExchange& e) {
                       wire.push_back(e);
                       if (onExchange) onExchange(e);
                     }};
  DeviceLink link{hid, &ble, clock};
};

}  // namespace mousecfg
