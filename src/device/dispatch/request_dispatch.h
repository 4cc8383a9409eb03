#pragma once
// The two dispatchers every device request passes through. Both work on link.DeviceRequest
// (staged by the caller, who holds link.RequestMutex) and return 1 done, 0 failed.
#include "device/transport/device_link.h"

namespace mousecfg {

// Sends what the request block holds. On Bluetooth the result is the library's.
int ExecuteWriteRequest(DeviceLink& link);
// Asks the mouse and writes the answer back into the fields of the request's kind. On the
// Bluetooth link most reads only send their command and give 1; the answer comes later as a
// Bluetooth event.
int ExecuteReadRequest(DeviceLink& link);

}  // namespace mousecfg
