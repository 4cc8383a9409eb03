#pragma once
// Reads taken whole under the lock that asked for them: each stages its request in the link's
// request block, runs the read dispatcher and copies the fields of the answer out before it
// releases the link's RequestMutex, so no request staged meanwhile by another thread can change
// what the caller sees. Any thread may call them; each takes the mutex itself.
#include <cstdint>

#include "device/dispatch/device_commands.h"
#include "device/transport/device_link.h"

namespace mousecfg {

// The read dispatcher's result (1 stored, 0 failed; on the Bluetooth link 1 once sent, the answer
// coming later as an event) and the fields of the block right after it. Fields a failed read did
// not store are whatever the block held before.
template <typename Fields>
struct TypedRead {
  int result = 0;
  Fields fields{};
};

using DeviceParamRead = TypedRead<DeviceParamFields>;
using LinkStatusRead = TypedRead<LinkStatusFields>;
using DpiTableRead = TypedRead<DpiTableFields>;
using LightingRead = TypedRead<LightingFields>;

// Kind 2 with the given sub-kind (1 the stamps, 2 the current profile, ...).
DeviceParamRead ReadDeviceParams(DeviceLink& link, std::uint8_t subKind);
// Kind 1: link state, battery and sensor chip.
LinkStatusRead ReadLinkStatus(DeviceLink& link);
// Kind 6.
DpiTableRead ReadDpiTable(DeviceLink& link);
// Kind 9. On the Bluetooth link part says which block is asked for (1 the header, 2 the block of
// the mode the request block holds); the block's sub-kind stays as it is.
LightingRead ReadLightingState(DeviceLink& link, std::uint8_t part);

// Clears the request block's data and its lighting read part; kind and sub-kind stay.
void ClearRequestBlock(DeviceLink& link);

}  // namespace mousecfg
