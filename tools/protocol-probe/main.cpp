// protocol-probe: runs a script of device requests (one command per line, on standard input)
// against a fresh simulated mouse and prints every exchange with it and every result.
// Exits 2 when a line could not be parsed or run, else 0.
#include <iostream>
#include <string>

#include "tools/protocol-probe/probe_session.h"

int main() {
  mousecfg::ProbeSession session(std::cout);
  bool allRan = true;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    allRan = session.RunLine(line) && allRan;
  }
  std::cout.flush();
  return allRan ? 0 : 2;
}
