#pragma once
// Profile stamps: random 16-bit marks (1..65535) stored both in the device description and on
// the device, so the program can tell whether the device still holds what it last wrote.
#include <cstdint>
#include <functional>

namespace mousecfg {

using StampSeedSource = std::function<uint32_t()>;

// Each stamp comes from a Mersenne Twister seeded afresh from this source. An empty source
// restores the system's random device; tests and tools install their own for repeatable stamps.
void SetProfileStampSeedSource(StampSeedSource source);

uint16_t NewProfileStamp();

}  // namespace mousecfg
