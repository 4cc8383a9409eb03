#pragma once
// The simulated Bluetooth library. Made without a mouse it only records what the program hands
// it and answers 1. Made with a simulated mouse it is that mouse's peer: the report texts the
// program sends reach the mouse as feature report 6, and the answers to reads, the mouse's button
// reports and what the switches below play come back as events through the sink of the last
// Connect. Safe to use from any thread. An event is delivered on the thread whose call caused it,
// before that call returns, so the sink must not wait for that thread (the main window posts).
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ble/ble_link.h"
#include "sim/sim_mouse.h"

namespace mousecfg {

class SimBleLibrary final : public IBleLink, private SimInputReportListener {
 public:
  struct Connection {
    std::string deviceNames;
    BleEventSink* sink = nullptr;
    std::uint32_t messageNumber = 0;
  };

  SimBleLibrary() = default;
  explicit SimBleLibrary(SimMouse& mouse) { Bind(mouse); }
  // Makes the library the mouse's peer; the mouse's button reports come over it from now on. The
  // mouse must outlive the library. Once only.
  void Bind(SimMouse& mouse);
  ~SimBleLibrary() override;
  SimBleLibrary(const SimBleLibrary&) = delete;
  SimBleLibrary& operator=(const SimBleLibrary&) = delete;

  bool Present() const override { return true; }
  // With a mouse: link up (code 1), or code 3 while a connect failure is due. Gives 1, or nullopt
  // while a broken call is due.
  std::optional<std::int16_t> Connect(const std::string& deviceNames, BleEventSink* sink,
                                      std::uint32_t messageNumber) override;
  // Takes the link down (no event). Gives 1.
  std::optional<std::int16_t> Disconnect() override;
  // With a mouse: 1 when the report reached it; 0 while the link is down, for a text that is not
  // 41 bytes in the program's report format (two digits and a blank each), or when the mouse did
  // not take it. A read (bit 7 of the command) is answered with code 0x600 + (command AND 0x0F)
  // and the mouse's answer report, when the mouse has one.
  std::optional<std::int16_t> SendReport(const std::string& reportText) override;

  // Switches. Events of the switches go to the sink of the last Connect, if any.
  void FailNextConnects(int count);              // the next count connects report code 3
  void BreakNextConnectCalls(int count);         // the next count Connect calls fail as calls
  void FailNextSends(int count);                 // the next count sends give 0 and reach nothing
  void DropLink();                               // code 2; the link is down
  void AskToConnectAgain();                      // code 4
  void ResetLink();                              // code 17
  void ReportBattery(const std::string& level);  // code 16 with the level's text ("5A")

  bool LinkUp() const;
  std::vector<std::string> SentReports() const;
  std::vector<Connection> Connections() const;
  int DisconnectCount() const;

 private:
  struct Event {
    BleEventSink* sink;
    std::uint32_t messageNumber;
    int code;
    std::string payload;
  };

  void OnInputReport(std::span<const std::uint8_t> report) override;
  // The event to the current sink; nullopt without one. Called with mutex_ held.
  std::optional<Event> EventLocked(int code, std::string payload = {}) const;
  static void Deliver(const std::optional<Event>& event);
  // Sends the event of a switch, outside the lock.
  void Play(int code, std::string payload = {}, bool linkDown = false);

  SimMouse* mouse_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<std::string> sentReports_;
  std::vector<Connection> connections_;
  int disconnects_ = 0;
  bool linkUp_ = false;
  int connectFailures_ = 0;
  int brokenConnectCalls_ = 0;  // neither recorded nor answered
  int sendFailures_ = 0;
};

}  // namespace mousecfg
