#include "sim/sim_ble_library.h"

namespace mousecfg {

std::optional<std::int16_t> SimBleLibrary::Connect(const std::string& deviceNames, BleEventSink* sink,
                                                   std::uint32_t messageNumber) {
  std::lock_guard lock(mutex_);
  connections_.push_back({deviceNames, sink, messageNumber});
  return 1;
}

std::optional<std::int16_t> SimBleLibrary::Disconnect() {
  std::lock_guard lock(mutex_);
  ++disconnects_;
  return 1;
}

std::optional<std::int16_t> SimBleLibrary::SendReport(const std::string& reportText) {
  std::lock_guard lock(mutex_);
  sentReports_.push_back(reportText);
  return 1;
}

std::vector<std::string> SimBleLibrary::SentReports() const {
  std::lock_guard lock(mutex_);
  return sentReports_;
}

std::vector<SimBleLibrary::Connection> SimBleLibrary::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

int SimBleLibrary::DisconnectCount() const {
  std::lock_guard lock(mutex_);
  return disconnects_;
}

}  // namespace mousecfg
