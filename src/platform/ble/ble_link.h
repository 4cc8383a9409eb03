#pragma once
// The Bluetooth LE library the program talks to the mouse through when no cable or receiver
// carries the link. The library lies outside the program; this is all the program relies on.
#include <cstdint>
#include <optional>
#include <string>

namespace mousecfg {

// The codes of the library's events. Payloads are hex texts, two upper-case digits per byte
// separated by single blanks: the battery level in one byte, a key report (input report 5) or
// the answer report of a read (report 6 as got on the cable: answer length at byte 8, the answer
// from byte 9). The other events carry an empty text.
enum BleEventCode : int {
  kBleLinkUp = 1,
  kBleLinkDown = 2,
  kBleConnectFailed = 3,
  kBleConnectAgain = 4,
  kBleBattery = 16,
  kBleLinkReset = 17,
  kBleKeyReport = 0x500,   // 0x500..0x5FF
  kBleReadAnswer = 0x600,  // 0x600..0x6FF; the low four bits give the request kind
};

// Where the library reports its asynchronous events; the main window implements it and turns
// each event into the message numbered as handed to Connect, with an owned payload text.
class BleEventSink {
 public:
  virtual ~BleEventSink() = default;
  virtual void OnBleEvent(std::uint32_t messageNumber, int eventCode, std::string payload) = 0;
};

class IBleLink {
 public:
  virtual ~IBleLink() = default;

  // false when there is no library (the program then treats every call as failed).
  virtual bool Present() const = 0;
  // Each gives the library's 16-bit result, or nullopt when the call itself failed.
  // deviceNames: comma-separated product names (UTF-8).
  virtual std::optional<std::int16_t> Connect(const std::string& deviceNames, BleEventSink* sink,
                                              std::uint32_t messageNumber) = 0;
  virtual std::optional<std::int16_t> Disconnect() = 0;
  // reportText: a report as hex text, two digits and a blank per byte.
  virtual std::optional<std::int16_t> SendReport(const std::string& reportText) = 0;
};

// This platform has no Bluetooth library by default.
class AbsentBleLink final : public IBleLink {
 public:
  bool Present() const override { return false; }
  std::optional<std::int16_t> Connect(const std::string&, BleEventSink*, std::uint32_t) override {
    return std::nullopt;
  }
  std::optional<std::int16_t> Disconnect() override { return std::nullopt; }
  std::optional<std::int16_t> SendReport(const std::string&) override { return std::nullopt; }
};

}  // namespace mousecfg
