#include "sim/sim_mouse.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text/hex.h"
#include "sim/sim_commands.h"

namespace mousecfg {
SimMouse::SimMouse(const std::string& logPath) {
  if (!logPath.empty()) log_.open(logPath, std::ios::app);
}

std::string SimMouse::LogPathFromEnvironment() {
  const char* path = std::getenv("MOUSECFG_SIM_LOG");
  return path != nullptr ? path : "";
}

bool SimMouse::TakeFeatureReport(std::span<const std::uint8_t> report) {
  std::lock_guard lock(mutex_);
  if (unplugged_ || report.size() != kReportSize || report[0] != kCommandReportId) return false;
  if (failSets_.Take()) return false;
  if (setsBeforeUnplug_ > 0 && --setsBeforeUnplug_ == 0) {
    setsBeforeUnplug_ = -1;
    unplugged_ = true;  // this set still reached the mouse
    inputChanged_.notify_all();
  }
  if (log_.is_open()) log_ << FormatHexBytes(report) << std::endl;

  answer_.fill(0);
  answer_[0] = kCommandReportId;
  const SimCommand command = DecodeCommandReport(report);
  if ((command.command & 0x80) == 0) {
    ApplyWriteCommand(state_, command);
    return true;
  }
  if (silentReads_.Take()) return true;
  const auto answer = AnswerReadCommand(state_, command);
  if (!answer) return true;
  std::copy_n(report.begin() + 1, 7, answer_.begin() + 1);
  const std::size_t length = std::min(answer->size(), kReportSize - 9);
  answer_[8] = static_cast<std::uint8_t>(length);
  std::copy_n(answer->begin(), length, answer_.begin() + 9);
  return true;
}

bool SimMouse::GiveFeatureReport(std::span<std::uint8_t> report) {
  std::lock_guard lock(mutex_);
  if (unplugged_) return false;
  std::copy_n(answer_.begin(), std::min(report.size(), answer_.size()), report.begin());
  return !failGets_.Take();
}

void SimMouse::QueueInputReport(std::vector<std::uint8_t> report) {
  std::lock_guard lock(mutex_);
  inputReports_.push_back(std::move(report));
  inputChanged_.notify_all();
}

std::optional<std::vector<std::uint8_t>> SimMouse::WaitInputReport(std::stop_token stop,
                                                                   const std::function<bool()>& abandoned) {
  std::unique_lock lock(mutex_);
  inputChanged_.wait(lock, stop, [&] { return unplugged_ || !inputReports_.empty() || abandoned(); });
  if (unplugged_ || inputReports_.empty()) return std::nullopt;
  auto report = std::move(inputReports_.front());
  inputReports_.pop_front();
  return report;
}

void SimMouse::WakeInputReaders() {
  std::lock_guard lock(mutex_);
  inputChanged_.notify_all();
}

bool SimMouse::Fault::Take() {
  if (count <= 0) return false;
  if (skip > 0) {
    --skip;
    return false;
  }
  --count;
  return true;
}

void SimMouse::FailNextSets(int count, int after) {
  std::lock_guard lock(mutex_);
  failSets_ = {std::max(after, 0), std::max(count, 0)};
}

void SimMouse::FailNextGets(int count, int after) {
  std::lock_guard lock(mutex_);
  failGets_ = {std::max(after, 0), std::max(count, 0)};
}

void SimMouse::SilenceNextReads(int count, int after) {
  std::lock_guard lock(mutex_);
  silentReads_ = {std::max(after, 0), std::max(count, 0)};
}

void SimMouse::UnplugAfterSets(int count) {
  std::lock_guard lock(mutex_);
  setsBeforeUnplug_ = std::max(count, 0);
  if (setsBeforeUnplug_ == 0) {
    setsBeforeUnplug_ = -1;
    unplugged_ = true;
    inputChanged_.notify_all();
  }
}

void SimMouse::PlugIn() {
  std::lock_guard lock(mutex_);
  setsBeforeUnplug_ = -1;
  unplugged_ = false;
}

bool SimMouse::Unplugged() const {
  std::lock_guard lock(mutex_);
  return unplugged_;
}

SimMouseState SimMouse::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void SimMouse::SetState(const SimMouseState& state) {
  std::lock_guard lock(mutex_);
  state_ = state;
}

void SimMouse::SendInputReport(std::vector<std::uint8_t> report) {
  {
    std::lock_guard lock(listenerMutex_);
    if (listener_ != nullptr) {
      listener_->OnInputReport(report);
      return;
    }
  }
  QueueInputReport(std::move(report));
}

void SimMouse::SetBluetoothListener(SimInputReportListener* listener) {
  std::lock_guard lock(listenerMutex_);
  listener_ = listener;
}

}  // namespace mousecfg
