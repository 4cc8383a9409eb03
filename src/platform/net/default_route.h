#pragma once
// Whether the machine has a way out: a default route through an interface other than the loopback
// one, read from the kernel's routing tables. Any thread.
#include "platform/fs/fs.h"

namespace mousecfg {

struct RoutingTables {
  fs::path ipv4 = "/proc/net/route";
  fs::path ipv6 = "/proc/net/ipv6_route";
};

enum class NetworkState { kConnected, kNotConnected, kUnknown };

// kConnected when either table holds a default route that is up, not a reject route and not on
// "lo"; kNotConnected when a table was read and neither holds one; kUnknown when neither could
// be read.
NetworkState DefaultRouteState(const RoutingTables& tables = {});

}  // namespace mousecfg
