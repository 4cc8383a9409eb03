#pragma once
// Wrappers that report every exchange with the mouse, with the time it happened: the protocol
// probe prints them, tests collect them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ble/ble_link.h"
#include "platform/hid/hid_backend.h"
#include "platform/time/clock.h"

namespace mousecfg {

enum class WireEvent { kSet, kSetFail, kGet, kGetFail, kBle };

struct WireExchange {
  WireEvent event = WireEvent::kSet;
  Millis time{0};
  std::vector<std::uint8_t> report;  // feature reports as set or as got
  std::string text;                  // Bluetooth report text
};

using WireObserver = std::function<void(const WireExchange&)>;

class TracingHidBackend final : public HidBackend {
 public:
  TracingHidBackend(HidBackend& inner, Clock& clock, WireObserver observer)
      : inner_(inner), clock_(clock), observer_(std::move(observer)) {}

  std::vector<HidInterfaceInfo> Enumerate() override { return inner_.Enumerate(); }
  HidHandle Open(const std::string& path, HidOpenMode mode) override { return inner_.Open(path, mode); }
  void Close(HidHandle handle) override { inner_.Close(handle); }
  int SetFeatureReport(HidHandle handle, const std::uint8_t* report, std::size_t length) override;
  int GetFeatureReport(HidHandle handle, std::uint8_t* report, std::size_t length) override;
  int ReadInputReport(HidHandle handle, std::uint8_t* report, std::size_t length,
                      std::stop_token stop) override {
    return inner_.ReadInputReport(handle, report, length, stop);
  }
  std::string LastError() const override { return inner_.LastError(); }
  HidErrorCause LastErrorCause() const override { return inner_.LastErrorCause(); }

 private:
  HidBackend& inner_;
  Clock& clock_;
  WireObserver observer_;
};

class TracingBleLink final : public IBleLink {
 public:
  TracingBleLink(IBleLink& inner, Clock& clock, WireObserver observer)
      : inner_(inner), clock_(clock), observer_(std::move(observer)) {}

  bool Present() const override { return inner_.Present(); }
  std::optional<std::int16_t> Connect(const std::string& deviceNames, BleEventSink* sink,
                                      std::uint32_t messageNumber) override {
    return inner_.Connect(deviceNames, sink, messageNumber);
  }
  std::optional<std::int16_t> Disconnect() override { return inner_.Disconnect(); }
  std::optional<std::int16_t> SendReport(const std::string& reportText) override;

 private:
  IBleLink& inner_;
  Clock& clock_;
  WireObserver observer_;
};

}  // namespace mousecfg
