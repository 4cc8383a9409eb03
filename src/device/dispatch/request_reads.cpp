#include "device/dispatch/request_reads.h"

#include <mutex>

#include "device/dispatch/request_dispatch.h"

namespace mousecfg {
namespace {

// Stages with stage, reads, and copies the fields out, all under the request lock.
template <typename Fields, typename Stage>
TypedRead<Fields> RunRead(DeviceLink& link, Fields (*fieldsOf)(const DeviceRequestBlock&), Stage stage) {
  std::lock_guard lock(link.RequestMutex);
  stage(link.DeviceRequest);
  TypedRead<Fields> read;
  read.result = ExecuteReadRequest(link);
  read.fields = fieldsOf(link.DeviceRequest);
  return read;
}

}  // namespace

DeviceParamRead ReadDeviceParams(DeviceLink& link, std::uint8_t subKind) {
  return RunRead(link, DeviceParamFieldsOf, [subKind](DeviceRequestBlock& r) {
    r.Kind = ReqDeviceParam;
    r.SubKind = subKind;
  });
}

LinkStatusRead ReadLinkStatus(DeviceLink& link) {
  return RunRead(link, LinkStatusFieldsOf, [](DeviceRequestBlock& r) {
    r.Kind = ReqLink;
    r.SubKind = 0;
  });
}

DpiTableRead ReadDpiTable(DeviceLink& link) {
  return RunRead(link, DpiTableFieldsOf, [](DeviceRequestBlock& r) {
    r.Kind = ReqDpiTable;
    r.SubKind = 0;
  });
}

LightingRead ReadLightingState(DeviceLink& link, std::uint8_t part) {
  return RunRead(link, LightingFieldsOf, [part](DeviceRequestBlock& r) {
    r.Kind = ReqLighting;
    r.LightingReadPart = part;
  });
}

void ClearRequestBlock(DeviceLink& link) {
  std::lock_guard lock(link.RequestMutex);
  DeviceRequestBlock& r = link.DeviceRequest;
  r.Data = {};
  r.LightingReadPart = 0;
  r.Spare = 0;
}

}  // namespace mousecfg
