#include "sim/sim_mouse_buttons.h"

namespace mousecfg {

std::vector<std::uint8_t> SimKeyReport(const SimKeyReportState& state) {
  std::vector<std::uint8_t> report(kSimKeyReportLength, 0);
  report[0] = 5;
  report[1] = state.link;
  report[2] = static_cast<std::uint8_t>(state.keys & 0xFF);
  report[3] = static_cast<std::uint8_t>(state.keys >> 8);
  report[6] = state.profile;
  report[7] = state.rate;
  report[8] = state.dpiLevel;
  report[9] = state.lighting;
  report[11] = static_cast<std::uint8_t>(state.dpi & 0xFF);
  report[12] = static_cast<std::uint8_t>(state.dpi >> 8);
  return report;
}

void SimMouseButtons::Press(int key) {
  {
    std::lock_guard lock(mutex_);
    if (key >= 0 && key < 16) state_.keys |= static_cast<std::uint16_t>(1u << key);
  }
  Send();
}

void SimMouseButtons::Release(int key) {
  {
    std::lock_guard lock(mutex_);
    if (key >= 0 && key < 16) state_.keys &= static_cast<std::uint16_t>(~(1u << key));
  }
  Send();
}

void SimMouseButtons::Click(int key) {
  Press(key);
  Release(key);
}

void SimMouseButtons::Change(const SimKeyReportState& state) {
  {
    std::lock_guard lock(mutex_);
    state_ = state;
  }
  Send();
}

SimKeyReportState SimMouseButtons::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void SimMouseButtons::Send() {
  std::lock_guard lock(mutex_);
  mouse_.SendInputReport(SimKeyReport(state_));
}

}  // namespace mousecfg
