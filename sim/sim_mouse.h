#pragma once
// The simulated mouse: the device side of feature report 6. It keeps its state in a
// SimMouseState, carries out write commands, answers read commands in report 6 and offers
// fault switches. Safe to use from several threads.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "sim/sim_mouse_state.h"

namespace mousecfg {

// Hears the input reports of a mouse that sends them over Bluetooth.
class SimInputReportListener {
 public:
  virtual ~SimInputReportListener() = default;
  virtual void OnInputReport(std::span<const std::uint8_t> report) = 0;
};

class SimMouse {
 public:
  static constexpr std::size_t kReportSize = 41;
  static constexpr std::uint8_t kCommandReportId = 6;

  // Every report that reaches the mouse is appended, as one line of hex, to the file named by
  // MOUSECFG_SIM_LOG; an empty logPath logs nothing.
  explicit SimMouse(const std::string& logPath = LogPathFromEnvironment());
  static std::string LogPathFromEnvironment();

  // A feature report set by the host. false when it did not reach the mouse.
  bool TakeFeatureReport(std::span<const std::uint8_t> report);
  // Copies the current answer (report 6, byte 8 = answer length, 0 while there is none) into
  // report. false when a get fault is pending; the answer is copied all the same.
  bool GiveFeatureReport(std::span<std::uint8_t> report);

  void QueueInputReport(std::vector<std::uint8_t> report);
  // Waits until an input report is queued and takes it. nullopt when the mouse is unplugged,
  // stop is asked or abandoned() holds first; abandoned is asked under the mouse's lock, at the
  // start and after every WakeInputReaders.
  std::optional<std::vector<std::uint8_t>> WaitInputReport(std::stop_token stop,
                                                           const std::function<bool()>& abandoned);
  // Has waiting readers look at abandoned again.
  void WakeInputReaders();

  // Fault switches, each for count occasions after the next `after` ones.
  void FailNextSets(int count, int after = 0);      // the set fails; the report does not reach the mouse
  void FailNextGets(int count, int after = 0);      // the get gives the answer but reports failure
  void SilenceNextReads(int count, int after = 0);  // read commands get no answer
  // The mouse disappears once it has taken its next count sets (0: at once): later sets, gets
  // and input reads fail, as on a removed hidraw node, until it is plugged in again.
  void UnplugAfterSets(int count);
  void PlugIn();
  bool Unplugged() const;

  SimMouseState State() const;
  void SetState(const SimMouseState& state);

  // An input report the mouse sends (its buttons): to the Bluetooth listener while one is set,
  // else into the queue that HID input reads take from.
  void SendInputReport(std::vector<std::uint8_t> report);
  // nullptr sends input reports to the HID queue again. Waits for a report being handed over.
  void SetBluetoothListener(SimInputReportListener* listener);

 private:
  mutable std::mutex mutex_;
  SimMouseState state_;
  std::array<std::uint8_t, kReportSize> answer_{kCommandReportId};
  std::deque<std::vector<std::uint8_t>> inputReports_;
  std::condition_variable_any inputChanged_;  // a report queued, unplugged, or readers woken
  // count occasions fail once skip more have passed.
  struct Fault {
    int skip = 0;
    int count = 0;
    bool Take();
  };
  Fault failSets_;
  Fault failGets_;
  Fault silentReads_;
  int setsBeforeUnplug_ = -1;  // -1: no unplug pending
  bool unplugged_ = false;
  std::ofstream log_;
  // Held while a report is handed to the listener, so that clearing it waits for that.
  std::mutex listenerMutex_;
  SimInputReportListener* listener_ = nullptr;
};

}  // namespace mousecfg
