#pragma once
// HidBackend over simulated mice. Every collection added here is listed by Enumerate in the
// order it was added; any handle open on a collection of a mouse reaches that mouse. An input
// read waits on the mouse until it has a report, is unplugged, the handle goes or the reader's
// stop is asked.
#include <map>
#include <mutex>
#include <set>

#include "platform/hid/hid_backend.h"
#include "sim/sim_mouse.h"

namespace mousecfg {

class SimHidBackend final : public HidBackend {
 public:
  // One collection of mouse. The mouse must outlive the backend.
  void AddInterface(const HidInterfaceInfo& info, SimMouse& mouse);
  // A mouse that offers both vendor collections (usage 1 on pages 0xFF00 and 0xFF01) on one
  // path, as hidraw shows them. Returns that path.
  std::string AddMouse(SimMouse& mouse, std::uint16_t vendorId, std::uint16_t productId,
                       const std::string& productString);

  // Unplugs every collection at path; handles open on a mouse that has no collection left fail
  // from then on as on a removed node (the device is gone), reads waiting on them too, and so
  // they do once closed.
  void RemovePath(const std::string& path);

  std::vector<HidInterfaceInfo> Enumerate() override;
  HidHandle Open(const std::string& path, HidOpenMode mode) override;
  void Close(HidHandle handle) override;
  int SetFeatureReport(HidHandle handle, const std::uint8_t* report, std::size_t length) override;
  int GetFeatureReport(HidHandle handle, std::uint8_t* report, std::size_t length) override;
  int ReadInputReport(HidHandle handle, std::uint8_t* report, std::size_t length,
                      std::stop_token stop) override;
  std::string LastError() const override;
  HidErrorCause LastErrorCause() const override;

  int OpenHandleCount() const;

 private:
  struct Interface {
    HidInterfaceInfo info;
    SimMouse* mouse;
  };
  SimMouse* MouseOf(HidHandle handle);
  // Fails a call on a handle that reaches no mouse: gone when its mouse was unplugged under it.
  int FailNoMouse(HidHandle handle) const;

  mutable std::mutex mutex_;
  std::vector<Interface> interfaces_;
  std::map<HidHandle, SimMouse*> handles_;
  // Handles whose mouse was unplugged under them, also once closed (handles are never reused).
  std::set<HidHandle> goneHandles_;
  HidHandle nextHandle_ = 1;
  int nextPath_ = 0;
};

}  // namespace mousecfg
