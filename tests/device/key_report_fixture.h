#pragma once
// A key report processor over a program folder whose device folder "MouseA" holds the given
// DeviceFeature.ini, a record with empty key maps and eight disabled DPI levels on profile 0, the
// main window as a plain queue, and the events it queued taken by Drain.
#include <atomic>
#include <string_view>
#include <vector>

#include "device/input/key_report_processor.h"
#include "fake_main_window.h"
#include "temp_program_folder.h"

namespace mousecfg {

// Key functions whose reports the processor turns into messages.
inline constexpr int kDpiFunction = 6;
inline constexpr int kRateFunction = 10;
inline constexpr int kProfileFunction = 22;

class KeyReportFixture {
 protected:
  explicit KeyReportFixture(std::string_view featureIni) {
    tmp_.Write("res/MouseVanta/MouseA/Config/DeviceFeature.ini", featureIni);
    record_.keyMaps.assign(kKeyMapCount, {});
    record_.dpiProfiles[0].levels.assign(kDpiLevelCount, DpiLevel{});
  }

  std::vector<DeviceEvent> Drain() {
    std::vector<DeviceEvent> events;
    while (queue_.Size() > 0) {
      events.push_back(*queue_.WaitFront({}));
      queue_.PopFront();
    }
    return events;
  }

  TempProgramFolder tmp_;
  MouseConfigRecord record_;
  RecordKeyFunctions keys_{record_};
  FakeMainWindow window_;
  DeviceEventQueue queue_;
  KeyAndLedMaps maps_;
  std::atomic<int> bleLinkActive_{1};
  KeyReportProcessor processor_{queue_, maps_, keys_, window_, tmp_.Folder(), bleLinkActive_};
};

}  // namespace mousecfg
