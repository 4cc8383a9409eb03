#pragma once
// Runs one input read on a thread of its own while the test acts on its own thread (queues a
// report, stops the reader, pulls the device), and gives what the read returned. Header-only, for
// the backend tests.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/hid/hid_backend.h"

namespace mousecfg {

struct ReadOutcome {
  int result = 0;
  std::string error;  // LastError() of the reading thread after a failed read
};

inline ReadOutcome ReadWhile(HidBackend& backend, HidHandle handle,
                             const std::function<void(std::jthread& reader)>& act) {
  ReadOutcome outcome;
  std::vector<std::uint8_t> input(64);
  std::jthread reader([&](std::stop_token stop) {
    outcome.result = backend.ReadInputReport(handle, input.data(), input.size(), stop);
    if (outcome.result < 0) outcome.error = backend.LastError();
  });
  act(reader);
  reader.join();
  return outcome;
}

}  // namespace mousecfg
