#pragma once
// Owns the device catalogue, the event queue, the key and lighting maps and the device threads:
// one input thread per open catalogue record and the event dispatch thread. Its operations run
// on the UI thread; the main window forwards WM_DEVICECHANGE to OnDeviceChange. A thread with
// nothing to do waits (for a report, its queue or its stop) without waking on a timer.
#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "device/catalogue/find_dev.h"
#include "device/events/device_event_queue.h"
#include "device/events/main_window_channel.h"
#include "device/input/key_function_source.h"
#include "device/input/key_led_maps.h"
#include "device/input/key_report_processor.h"
#include "platform/hid/hid_hotplug.h"
#include "platform/time/clock.h"

namespace mousecfg {

// After a failed read (a mouse gone before its removal notice came) an input thread reads again
// this much later, or ends at once when it is stopped meanwhile.
inline constexpr Millis kFailedReadPause{1000};

class DeviceHub {
 public:
  DeviceHub(ProgramFolder folder, std::string archivePassword, HidBackend& hid, MainWindowChannel& window,
            const KeyFunctionSource& keys, Clock& clock, std::atomic<int>& bleLinkActive);
  ~DeviceHub();
  DeviceHub(const DeviceHub&) = delete;
  DeviceHub& operator=(const DeviceHub&) = delete;

  // Loads the catalogue (opening every record it can) and has the source's notices posted to
  // the main window as WM_DEVICECHANGE with a DeviceNoticePayload. notices must outlive the hub
  // (or its Shutdown).
  void RegisterHidNotification(HidHotplugSource& notices);
  int OnDeviceChange(unsigned code, const HidDeviceNotice& notice);
  // Starts the dispatch thread unless it runs.
  void StartDeviceEventDispatch();
  // One input thread for every open record that has none.
  void StartDeviceInputThreads();
  // Stops the notices and every thread and joins them. Also done by the destructor.
  void Shutdown();

  FindDev& Catalogue() { return catalogue_; }
  DeviceEventQueue& Queue() { return queue_; }
  KeyAndLedMaps& Maps() { return maps_; }
  KeyReportProcessor& Reports() { return reports_; }
  bool HasInputThread(size_t record) const { return inputThreads_.count(record) != 0; }

 private:
  void InputThreadProc(std::stop_token stop, int index, InputRecordInfo record, std::string readPath);
  void DispatchThreadProc(std::stop_token stop);
  void StopInputThread(size_t index);

  HidBackend& hid_;
  MainWindowChannel& window_;
  Clock& clock_;
  FindDev catalogue_;
  DeviceEventQueue queue_;
  KeyAndLedMaps maps_;
  KeyReportProcessor reports_;
  HidHotplugSource* notices_ = nullptr;
  std::map<size_t, std::jthread> inputThreads_;
  std::jthread dispatchThread_;
};

}  // namespace mousecfg
