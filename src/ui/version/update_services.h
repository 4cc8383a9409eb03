#pragma once
// What the update check, the updater's start and the version window need from the system, in one
// place so that tests put their own in: HTTP limits, the running processes' names, starting a
// program, opening a web link and the routing tables. The defaults are the real ones.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/default_route.h"
#include "platform/net/http.h"
#include "platform/sys/process_names.h"
#include "platform/sys/start_program.h"
#include "platform/sys/web_link.h"

namespace mousecfg {

using ProcessNameSource = std::function<std::optional<std::vector<std::string>>()>;
using WebLinkOpener = std::function<bool(std::string_view address, const ProgramStarter& starter)>;

struct UpdateServices {
  HttpLimits httpLimits;
  ProcessNameSource runningProcessNames = [] { return RunningProcessNames(); };
  ProgramStarter startProgram = StartProgram;
  WebLinkOpener openWebLink = [](std::string_view address, const ProgramStarter& starter) {
    return OpenWebLink(address, starter);
  };
  RoutingTables routingTables;
};

}  // namespace mousecfg
