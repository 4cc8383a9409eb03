#include "bench/full_write_pair.h"

#include <chrono>

#include "bench/sample_device.h"
#include "macro/document/macro_list_file.h"
#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"
#include "sim/sim_hid_backend.h"
#include "sim/sim_mouse.h"
#include "sim/sim_ui_thread.h"
#include "tools/protocol-probe/probe_page.h"

namespace mousecfg::bench {
namespace {

constexpr std::uint16_t kVendorId = 0x1209;
constexpr std::uint16_t kProductId = 0x0001;

// The sample device on the simulated mouse's cable, its page ready for a run, on the given clock.
class FullWrite {
 public:
  explicit FullWrite(Clock& clock) : link_(hid_, nullptr, clock) {
    const std::string path = hid_.AddMouse(mouse_, kVendorId, kProductId, "Sim Mouse");
    link_.UseRecordHandles(hid_.Open(path, HidOpenMode::kRead), hid_.Open(path, HidOpenMode::kWrite));
    page_.config = sample_.model;
    const fs::path macros = kSampleDevice.parent_path();
    page_.deviceImage.ShortCutMac = LoadMacroList(macros / "ShortCutMac.json");
    page_.deviceImage.OtherKeyMac = LoadMacroList(macros / "OtherKeyMac.json");
  }

  // One whole write of the current profile; false when the run could not start.
  bool Run() {
    page_.stampsRenewed = true;  // the whole profile is written, whatever the stamps say
    return page_.RunApplyWorker(ApplyScope::kFullProfile);
  }

 private:
  SampleDeviceCopy sample_;
  SimMouse mouse_{""};
  SimHidBackend hid_;
  DeviceLink link_;
  FakeFileDialogs dialogs_;
  FakeMessageBoxes boxes_;
  MacroStore store_{ProgramFolder(sample_.dir.path()), dialogs_, boxes_};
  SimUiThread ui_;
  ProbeApplyPage page_{link_, store_, ui_};
};

}  // namespace

void RegisterFullWrite(SideBySide& pairs) {
  pairs.Pair(
      "full_write",
      [](benchmark::State& state) {
        FullWrite write(SystemClock());
        for (auto _ : state)
          if (!write.Run()) state.SkipWithError("the write did not start");
      },
      [](benchmark::State& state) {
        ManualClock clock;
        clock.SetAutoAdvance(true);
        FullWrite write(clock);
        for (auto _ : state) {
          const Millis start = clock.Now();
          if (!write.Run()) state.SkipWithError("the write did not start");
          state.SetIterationTime(std::chrono::duration<double>(clock.Now() - start).count());
        }
      },
      {.single = true, .baselineManualTime = true});
}

}  // namespace mousecfg::bench
