#pragma once
// The parts of the simulated mouse a page edit writes, as bytes to compare.
#include <cstdint>
#include <iterator>
#include <vector>

#include "sim/sim_mouse_state.h"

namespace mousecfg {

using Bytes = std::vector<std::uint8_t>;

template <class Array>
Bytes BytesOf(const Array& bytes) {
  return Bytes(std::begin(bytes), std::end(bytes));
}

inline Bytes DpiTable(SimMouseState s) { return BytesOf(s.ActiveProfile().dpiTable); }
inline Bytes SleepTime(SimMouseState s) { return BytesOf(s.sleepTime); }

}  // namespace mousecfg
