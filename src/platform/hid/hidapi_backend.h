#pragma once
// HidBackend for the real mice: hidapi's hidraw implementation for enumeration and feature
// reports; handles opened for reading read their hidraw node themselves (HidrawReader), so that
// a waiting read ends on its stop.
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/hid/hid_backend.h"

namespace mousecfg {

class HidapiBackend final : public HidBackend {
 public:
  HidapiBackend();
  ~HidapiBackend() override;
  HidapiBackend(const HidapiBackend&) = delete;
  HidapiBackend& operator=(const HidapiBackend&) = delete;

  std::vector<HidInterfaceInfo> Enumerate() override;
  HidHandle Open(const std::string& path, HidOpenMode mode) override;
  void Close(HidHandle handle) override;
  int SetFeatureReport(HidHandle handle, const std::uint8_t* report, std::size_t length) override;
  int GetFeatureReport(HidHandle handle, std::uint8_t* report, std::size_t length) override;
  int ReadInputReport(HidHandle handle, std::uint8_t* report, std::size_t length,
                      std::stop_token stop) override;
  std::string LastError() const override;
  HidErrorCause LastErrorCause() const override;

 private:
  struct Device;
  // A call holds its own reference, so Close in another thread never frees a device in use.
  std::shared_ptr<Device> Find(HidHandle handle);
  // Fails a call on a handle that is not open: the device is gone when it was closed after its
  // node had left.
  int FailNoDevice(HidHandle handle);

  std::mutex mutex_;
  std::map<HidHandle, std::shared_ptr<Device>> devices_;
  std::set<HidHandle> goneHandles_;  // closed once their node had gone; handles are never reused
  HidHandle nextHandle_ = 1;
};

}  // namespace mousecfg
