#pragma once
#include <algorithm>
#include <vector>

namespace mousecfg::bench {

// The middle value (of an even count, the upper middle); values must not be empty.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace mousecfg::bench
