#pragma once
// Lookup in the dispatchers' tables of requests, by kind and sub-kind.
#include <algorithm>
#include <cstddef>

#include "device/transport/device_request.h"

namespace mousecfg {

inline constexpr int kAnySubKind = -1;

// Rule has `kind` and `subKind` (kAnySubKind matches every sub-kind).
template <typename Rule, std::size_t N>
const Rule* FindRequestRule(const Rule (&rules)[N], const DeviceRequestBlock& request) {
  const auto found = std::find_if(std::begin(rules), std::end(rules), [&](const Rule& rule) {
    return rule.kind == request.Kind && (rule.subKind == kAnySubKind || rule.subKind == request.SubKind);
  });
  return found == std::end(rules) ? nullptr : found;
}

}  // namespace mousecfg
