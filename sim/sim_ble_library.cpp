#include "sim/sim_ble_library.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/text/hex.h"

namespace mousecfg {
namespace {

constexpr std::uint8_t kReadBit = 0x80;
constexpr std::size_t kCommandByte = 3;
constexpr std::size_t kAnswerLengthByte = 8;

using Report = std::array<std::uint8_t, SimMouse::kReportSize>;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The report of a text in the program's report format, in either letter case.
std::optional<Report> ParseReportText(const std::string& text) {
  Report report{};
  HexTextToBytes(text, report);
  const std::string expected = FormatHexBytes(report);
  const std::string lower = Lower(text);
  if (lower != expected + " " && lower != expected) return std::nullopt;
  return report;
}

}  // namespace

void SimBleLibrary::Bind(SimMouse& mouse) {
  {
    std::lock_guard lock(mutex_);
    mouse_ = &mouse;
  }
  mouse.SetBluetoothListener(this);
}

SimBleLibrary::~SimBleLibrary() {
  if (mouse_ != nullptr) mouse_->SetBluetoothListener(nullptr);  // no Bind can run any more
}

std::optional<std::int16_t> SimBleLibrary::Connect(const std::string& deviceNames, BleEventSink* sink,
                                                   std::uint32_t messageNumber) {
  std::optional<Event> event;
  {
    std::lock_guard lock(mutex_);
    if (brokenConnectCalls_ > 0) {
      --brokenConnectCalls_;
      return std::nullopt;
    }
    connections_.push_back({deviceNames, sink, messageNumber});
    if (mouse_ == nullptr) return 1;
    if (connectFailures_ > 0) {
      --connectFailures_;
      event = EventLocked(kBleConnectFailed);
    } else {
      linkUp_ = true;
      event = EventLocked(kBleLinkUp);
    }
  }
  Deliver(event);
  return 1;
}

std::optional<std::int16_t> SimBleLibrary::Disconnect() {
  std::lock_guard lock(mutex_);
  ++disconnects_;
  linkUp_ = false;
  return 1;
}

std::optional<std::int16_t> SimBleLibrary::SendReport(const std::string& reportText) {
  SimMouse* mouse = nullptr;
  {
    std::lock_guard lock(mutex_);
    sentReports_.push_back(reportText);
    if (sendFailures_ > 0) {
      --sendFailures_;
      return 0;
    }
    if (mouse_ == nullptr) return 1;
    if (!linkUp_) return 0;
    mouse = mouse_;
  }
  const std::optional<Report> report = ParseReportText(reportText);
  if (!report || !mouse->TakeFeatureReport(*report)) return 0;
  const std::uint8_t command = (*report)[kCommandByte];
  if ((command & kReadBit) == 0) return 1;

  Report answer{};
  if (!mouse->GiveFeatureReport(answer) || answer[kAnswerLengthByte] == 0) return 1;
  std::optional<Event> event;
  {
    std::lock_guard lock(mutex_);
    event = EventLocked(kBleReadAnswer + (command & 0x0F), FormatHexBytes(answer, HexLetters::kUpper));
  }
  Deliver(event);
  return 1;
}

void SimBleLibrary::OnInputReport(std::span<const std::uint8_t> report) {
  std::optional<Event> event;
  {
    std::lock_guard lock(mutex_);
    if (!linkUp_) return;
    event = EventLocked(kBleKeyReport, FormatHexBytes(report, HexLetters::kUpper));
  }
  Deliver(event);
}

std::optional<SimBleLibrary::Event> SimBleLibrary::EventLocked(int code, std::string payload) const {
  if (connections_.empty() || connections_.back().sink == nullptr) return std::nullopt;
  const Connection& last = connections_.back();
  return Event{last.sink, last.messageNumber, code, std::move(payload)};
}

void SimBleLibrary::Deliver(const std::optional<Event>& event) {
  if (event) event->sink->OnBleEvent(event->messageNumber, event->code, event->payload);
}

void SimBleLibrary::Play(int code, std::string payload, bool linkDown) {
  std::optional<Event> event;
  {
    std::lock_guard lock(mutex_);
    if (linkDown) linkUp_ = false;
    event = EventLocked(code, std::move(payload));
  }
  Deliver(event);
}

void SimBleLibrary::FailNextConnects(int count) {
  std::lock_guard lock(mutex_);
  connectFailures_ = std::max(count, 0);
}

void SimBleLibrary::BreakNextConnectCalls(int count) {
  std::lock_guard lock(mutex_);
  brokenConnectCalls_ = std::max(count, 0);
}

void SimBleLibrary::FailNextSends(int count) {
  std::lock_guard lock(mutex_);
  sendFailures_ = std::max(count, 0);
}

void SimBleLibrary::DropLink() { Play(kBleLinkDown, {}, true); }
void SimBleLibrary::AskToConnectAgain() { Play(kBleConnectAgain); }
void SimBleLibrary::ResetLink() { Play(kBleLinkReset); }
void SimBleLibrary::ReportBattery(const std::string& level) { Play(kBleBattery, level); }

bool SimBleLibrary::LinkUp() const {
  std::lock_guard lock(mutex_);
  return linkUp_;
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
