#pragma once
// The apply page on the Bluetooth link: the simulated library is the simulated mouse's peer and
// the link is up. The library's events queue up as the main window's messages do and are handled
// on the UI thread, in order, ahead of every call the apply worker makes there (or when a test
// calls HandleEvents): link up and down, read answers through HandleBleStatusReport, whose
// results are kept in `updates`.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "device/apply_fixture.h"
#include "device/ble/ble_status_report.h"
#include "platform/text/hex.h"

namespace mousecfg {

inline constexpr std::uint32_t kBleEventMessage = 0x0400 + 1041;

class QueuedBleEvents final : public BleEventSink {
 public:
  struct Event {
    int code;
    std::string payload;
  };

  void OnBleEvent(std::uint32_t, int eventCode, std::string payload) override {
    std::lock_guard lock(mutex_);
    events_.push_back({eventCode, std::move(payload)});
  }
  std::deque<Event> TakeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }

 private:
  std::mutex mutex_;
  std::deque<Event> events_;
};

class BleTest : public ApplyTest {
 protected:
  BleTest() {
    simBle.Bind(mouse);
    page.beforeUiCall = [this] { HandleEvents(); };
    simBle.Connect("MouseA", &events, kBleEventMessage);
    HandleEvents();
  }
  ~BleTest() override {
    ui.Stop();
    page.JoinApplyWorker();  // before the event queue goes
  }

  void HandleEvents() {
    for (const QueuedBleEvents::Event& event : events.TakeAll()) {
      if (event.code == kBleLinkUp) {
        link.BleLinkActive = 1;
        batteryPending = true;
      } else if (event.code == kBleLinkDown) {
        link.BleLinkActive = 0;
      } else if (event.code >= kBleReadAnswer && event.code < kBleReadAnswer + 0x100) {
        const BleStatusUpdate update = HandleBleStatusReport(BleAnswerTargets::Of(page), event.payload,
                                                             event.code & 0x0F, batteryPending);
        if (update.battery) batteryPending = false;
        updates.push_back(update);
      }
    }
  }

  // The answer report of a read as the mouse gives it, as the text of its event.
  static std::string AnswerText(std::uint8_t kind, std::uint8_t subKind,
                                const std::vector<std::uint8_t>& answer) {
    std::vector<std::uint8_t> report(41, 0);
    report[0] = 6;
    report[3] = static_cast<std::uint8_t>(0x80 | kind);
    report[5] = subKind;
    report[8] = static_cast<std::uint8_t>(answer.size());
    std::copy(answer.begin(), answer.end(), report.begin() + 9);
    return FormatHexBytes(report, HexLetters::kUpper);
  }

  // (command, sub-kind) of every report text sent, reads with their read bit.
  std::vector<std::pair<int, int>> BleCommandList() const {
    std::vector<std::pair<int, int>> list;
    for (const std::string& text : simBle.SentReports()) {
      std::array<std::uint8_t, 6> head{};
      HexTextToBytes(text, head);
      list.emplace_back(head[3], head[5]);
    }
    return list;
  }

  QueuedBleEvents events;
  bool batteryPending = false;
  std::vector<BleStatusUpdate> updates;
};

}  // namespace mousecfg
