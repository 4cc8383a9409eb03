#pragma once
// The buttons of the simulated mouse: every press, release or change sends an input report 5
// as the mouse sends it (link, key bits, profile, report rate, DPI level, lighting mode, DPI).
#include <cstdint>
#include <mutex>
#include <vector>

#include "sim/sim_mouse.h"

namespace mousecfg {

struct SimKeyReportState {
  std::uint8_t link = 1;   // wireless link of a receiver: 0 down
  std::uint16_t keys = 0;  // bit k: device key k (0..15) held
  std::uint8_t profile = 0;
  std::uint8_t rate = 0;
  std::uint8_t dpiLevel = 1;
  std::uint8_t lighting = 0;
  std::uint16_t dpi = 800;
};

inline constexpr std::size_t kSimKeyReportLength = 15;

std::vector<std::uint8_t> SimKeyReport(const SimKeyReportState& state);

class SimMouseButtons {
 public:
  explicit SimMouseButtons(SimMouse& mouse) : mouse_(mouse) {}

  void Press(int key);
  void Release(int key);
  // Press and release, two reports.
  void Click(int key);
  // Changes what the next reports carry and sends one report with it.
  void Change(const SimKeyReportState& state);
  SimKeyReportState State() const;

 private:
  void Send();

  SimMouse& mouse_;
  mutable std::mutex mutex_;
  SimKeyReportState state_;
};

}  // namespace mousecfg
