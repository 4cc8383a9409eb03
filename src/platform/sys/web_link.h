#pragma once
// Opening a web address in the user's browser: xdg-open started by an argument vector, never a
// shell. Only http and https addresses are handed on, so a stored text can neither run a command
// nor open a local file. Any thread.
#include <string_view>

#include "platform/sys/start_program.h"

namespace mousecfg {

// True for an address of the form http://host... or https://host... (scheme case ignored, a host
// present, no blanks or control characters).
bool IsWebAddress(std::string_view address);

// Starts xdg-open on the address through the starter; false (the reason logged) when the
// address is no web address or the start failed.
bool OpenWebLink(std::string_view address, const ProgramStarter& starter = StartProgram);

}  // namespace mousecfg
