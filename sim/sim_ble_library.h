#pragma once
// The simulated Bluetooth library: records what the program hands it and answers 1.
#include <mutex>
#include <string>
#include <vector>

#include "platform/ble/ble_link.h"

namespace mousecfg {

class SimBleLibrary final : public IBleLink {
 public:
  struct Connection {
    std::string deviceNames;
    BleEventSink* sink = nullptr;
    std::uint32_t messageNumber = 0;
  };

  bool Present() const override { return true; }
  std::optional<std::int16_t> Connect(const std::string& deviceNames, BleEventSink* sink,
                                      std::uint32_t messageNumber) override;
  std::optional<std::int16_t> Disconnect() override;
  std::optional<std::int16_t> SendReport(const std::string& reportText) override;

  std::vector<std::string> SentReports() const;
  std::vector<Connection> Connections() const;
  int DisconnectCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> sentReports_;
  std::vector<Connection> connections_;
  int disconnects_ = 0;
};

}  // namespace mousecfg
