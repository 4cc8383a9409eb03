#include "platform/sys/web_link.h"

#include <string>

#include "platform/debug/debug_output.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  std::string_view rest;
  if (StartsWithIgnoreCase(address, "https://"))
    rest = address.substr(8);
  else if (StartsWithIgnoreCase(address, "http://"))
    rest = address.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/') return false;
  // The whole address is checked, scheme included, so a space, tab, newline or DEL anywhere
  // rejects it.
  for (char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

bool OpenWebLink(std::string_view address, const ProgramStarter& starter) {
  if (!IsWebAddress(address)) {
    DebugOutput("web link: not an http(s) address, not opened: \"" + std::string(address) + "\"");
    return false;
  }
  if (!starter({"xdg-open", std::string(address)})) {
    DebugOutput("web link: could not start xdg-open for " + std::string(address));
    return false;
  }
  return true;
}

}  // namespace mousecfg
