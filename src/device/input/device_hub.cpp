#include "device/input/device_hub.h"

#include <array>

#include "device/events/device_messages.h"
#include "device/input/event_dispatch.h"
#include "platform/debug/debug_output.h"

namespace mousecfg {

DeviceHub::DeviceHub(ProgramFolder folder, std::string archivePassword, HidBackend& hid,
                     MainWindowChannel& window, const KeyFunctionSource& keys, Clock& clock,
                     std::atomic<int>& bleLinkActive)
    : hid_(hid),
      window_(window),
      clock_(clock),
      catalogue_(folder, std::move(archivePassword), hid),
      reports_(queue_, maps_, keys, window, folder, bleLinkActive) {
  catalogue_.BeforeRecordCloses = [this](size_t index) { StopInputThread(index); };
}

DeviceHub::~DeviceHub() { Shutdown(); }

void DeviceHub::RegisterHidNotification(HidHotplugSource& notices) {
  catalogue_.LoadDeviceCatalog();
  notices_ = &notices;
  notices.Start([this](const HidDeviceNotice& notice) {
    const unsigned code = notice.kind == HidNoticeKind::kArrival ? kDeviceArrival : kDeviceRemoveComplete;
    window_.Post(WM_DEVICECHANGE, code, 0, std::make_unique<DeviceNoticePayload>(notice));
  });
}

int DeviceHub::OnDeviceChange(unsigned code, const HidDeviceNotice& notice) {
  return catalogue_.OnDeviceChange(code, notice);
}

void DeviceHub::StartDeviceEventDispatch() {
  if (dispatchThread_.joinable()) return;
  dispatchThread_ = std::jthread([this](std::stop_token stop) { DispatchThreadProc(stop); });
}

void DeviceHub::StartDeviceInputThreads() {
  for (size_t i = 0; i < catalogue_.Records.size(); ++i) {
    const DeviceRecord& record = catalogue_.Records[i];
    if (record.IsOpen != 1 || inputThreads_.count(i) != 0) continue;
    InputRecordInfo info{record.DevType, record.isUSB, record.DevFolder};
    inputThreads_.emplace(i, std::jthread([this, i, info, path = record.ReadPath](std::stop_token stop) {
                            InputThreadProc(stop, static_cast<int>(i), info, path);
                          }));
    DebugOutput("input thread started for catalogue record " + std::to_string(i));
  }
}

void DeviceHub::StopInputThread(size_t index) {
  const auto found = inputThreads_.find(index);
  if (found == inputThreads_.end()) return;
  found->second.request_stop();
  found->second.join();
  inputThreads_.erase(found);
}

void DeviceHub::Shutdown() {
  if (notices_ != nullptr) notices_->Stop();
  notices_ = nullptr;
  for (auto& [index, thread] : inputThreads_) thread.request_stop();
  dispatchThread_.request_stop();
  inputThreads_.clear();  // joins
  if (dispatchThread_.joinable()) dispatchThread_.join();
}

// Reads through a handle of its own on the record's read collection, so that closing the
// record's handles never pulls the device away under a running read. A read waits for its
// report or the stop; a failed read, or a handle that would not open, is tried again after
// kFailedReadPause.
void DeviceHub::InputThreadProc(std::stop_token stop, int index, InputRecordInfo record,
                                std::string readPath) {
  HidHandle handle = kNoHidHandle;
  std::array<uint8_t, kMaxInputReportLength> report{};
  while (!stop.stop_requested()) {
    if (!IsOpenHidHandle(handle)) handle = hid_.Open(readPath, HidOpenMode::kRead);
    int length = -1;
    if (IsOpenHidHandle(handle)) {
      report.fill(0);
      length = hid_.ReadInputReport(handle, report.data(), report.size(), stop);
    }
    if (stop.stop_requested()) break;
    if (length > 0)
      reports_.OnInputReport(index, record, report, stop);
    else
      WaitForStop(clock_, stop, clock_.Now() + kFailedReadPause);
  }
  hid_.Close(handle);
}

void DeviceHub::DispatchThreadProc(std::stop_token stop) {
  while (const auto event = queue_.WaitFront(stop)) {
    DebugOutput("msg.devid===" + std::to_string(event->DeviceIndex) + "\n");
    DispatchDeviceEvent(*event, maps_, catalogue_.Records, window_, stop);
    queue_.PopFront();
  }
}

}  // namespace mousecfg
