#include "platform/net/default_route.h"

#include <sstream>
#include <string>
#include <vector>

namespace mousecfg {
namespace {

constexpr unsigned long kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned long kRouteReject = 0x0200;  // RTF_REJECT

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

bool AllZero(const std::string& hex) {
  return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

unsigned long HexValue(const std::string& hex) {
  try {
    return std::stoul(hex, nullptr, 16);
  } catch (...) {
    return 0;
  }
}

bool IsOutwardDefault(const std::string& interface, const std::string& flags) {
  const unsigned long value = HexValue(flags);
  return interface != "lo" && (value & kRouteUp) != 0 && (value & kRouteReject) == 0;
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask ..., after a heading line.
bool Ipv4HasDefault(const std::string& table) {
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    const auto f = Fields(line);
    if (f.size() >= 8 && AllZero(f[1]) && AllZero(f[7]) && IsOutwardDefault(f[0], f[3])) return true;
  }
  return false;
}

// Destination, prefix length, source, source prefix length, next hop, metric, refcount, use,
// flags, interface.
bool Ipv6HasDefault(const std::string& table) {
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    const auto f = Fields(line);
    if (f.size() >= 10 && AllZero(f[0]) && AllZero(f[1]) && IsOutwardDefault(f[9], f[8])) return true;
  }
  return false;
}

}  // namespace

NetworkState DefaultRouteState(const RoutingTables& tables) {
  const auto ipv4 = ReadWholeFile(tables.ipv4);
  const auto ipv6 = ReadWholeFile(tables.ipv6);
  if (!ipv4 && !ipv6) return NetworkState::kUnknown;
  if ((ipv4 && Ipv4HasDefault(*ipv4)) || (ipv6 && Ipv6HasDefault(*ipv6))) return NetworkState::kConnected;
  return NetworkState::kNotConnected;
}

}  // namespace mousecfg
