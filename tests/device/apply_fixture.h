/*
 * Builds the apply-worker fixture: TestApplyPage stands in for the page, noting each UI-facing
 * call as text in calls and answering control visibility from a map a test fills. ApplyTest copies
 * the sample description and configuration into a temporary device folder, loads them into the
 * page's model with the built-in macro lists, and makes profile stamps repeatable by handing out
 * seeds 1, 2, 3 and so on. RunWorker clears the notes, starts one run, serves the simulated UI
 * thread until the page signals the worker ended, then joins it. CommandList and CountOf read back
 * the feature reports the run set.
 */
#pragma once
// A mouse page for the apply worker on the simulated mouse: a copy of the sample device folder,
// the sample configuration, the built-in macros, a served UI thread and repeatable stamps. The
// page notes every page operation the worker calls.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/description/profile_stamp.h"
#include "config/temp_device_folder.h"
#include "device/apply/apply_page.h"
#include "device/image_fixture.h"
#include "sim/sim_ui_thread.h"

namespace mousecfg {

class TestApplyPage final : public ApplyPage {
 public:
  TestApplyPage(DeviceLink& link, MacroStore& store, SimUiThread& ui) : ApplyPage(link, store), ui_(ui) {}

  void SelectLedMode(int mode) override { Note("SelectLedMode", mode); }
  void SelectDpiLevel(int level) override { Note("SelectDpiLevel", level); }
  void SelectReportRateOption(int option) override { Note("SelectReportRateOption", option); }
  // Both currentProfile and the record's curporfile are updated so the page and the record agree
  // on the selected profile afterwards.
  void SelectProfile(int profile) override {
    Note("SelectProfile", profile);
    currentProfile = profile;
    config.record.curporfile = profile;
  }
  void ShowKeyButtonTexts() override { Note("ShowKeyButtonTexts"); }
  // Only names a test put in controls count as present; any other name reports nullopt.
  std::optional<bool> ControlVisible(std::string_view name) override {
    const auto found = controls.find(std::string(name));
    return found == controls.end() ? std::nullopt : std::optional<bool>(found->second);
  }
  // An unknown name is ignored rather than added, so the map keeps exactly the controls the test
  // declared.
  void SetControlVisible(std::string_view name, bool visible) override {
    if (auto found = controls.find(std::string(name)); found != controls.end()) found->second = visible;
  }
  void SelectLedModeItemSilently(int index) override { Note("SelectLedModeItemSilently", index); }
  void ShowApplyProgress(ApplyProgress progress) override {
    Note("ShowApplyProgress", static_cast<int>(progress));
  }
  void KillStatusPollTimer() override { Note("KillStatusPollTimer"); }
  void SetStatusPollTimer() override { Note("SetStatusPollTimer"); }
  int ConnectionMode() const override { return connectionMode; }
  // beforeUiCall runs first inside the same UI-thread task, so a test can change state just ahead
  // of the worker's call as an earlier posted message would.
  bool InvokeOnUiThread(const std::function<void()>& fn) override {
    return ui_.Invoke([&] {
      if (beforeUiCall) beforeUiCall();
      fn();
    });
  }

  std::vector<std::string> calls;
  std::map<std::string, bool> controls;
  int connectionMode = kCableConnection;
  // Runs on the UI thread ahead of every call made there, as messages posted earlier are handled
  // ahead of a later one.
  std::function<void()> beforeUiCall;

 protected:
  // Marks the UI thread finished, which is what ServeUntilFinished in RunWorker waits for.
  void OnApplyWorkerEnded() override { ui_.Finish(); }

 private:
  // Notes take the form "SelectDpiLevel 2", or the bare name when there is no value; tests compare
  // these strings exactly.
  void Note(const std::string& what, std::optional<int> value = std::nullopt) {
    calls.push_back(value ? what + " " + std::to_string(*value) : what);
  }
  SimUiThread& ui_;
};

class ApplyTest : public LinkTest {
 protected:
  // The model is loaded in order: feature description, saved record, DPI tables, then key entry
  // texts built from the loaded key maps.
  ApplyTest() {
    for (const char* file : {"DeviceFeature.ini", "MouseConfig.json"})
      fs::copy_file(SampleDeviceFolder() / "Config" / file, folder.Path() / "Config" / file);
    MouseConfigModel& config = page.config;
    config.deviceFolder = folder.Path();
    config.record.chipIndex = 4;
    config.LoadDeviceFeatures();
    config.record.Load(config.deviceFolder);
    config.LoadDpiTables(kSavedDpiListPrefix);
    config.record.RefreshKeyEntryTexts();
    page.deviceImage.ShortCutMac = LoadMacroList(SampleMacroFolder() / "ShortCutMac.json");
    page.deviceImage.OtherKeyMac = LoadMacroList(SampleMacroFolder() / "OtherKeyMac.json");
    // Seeds count up from 1, so the stamps a run makes are the same on every test run; the device
    // starts with the record's stamps.
    SetProfileStampSeedSource([this] { return nextSeed++; });
    SetDeviceStamps(Record().profileStamps);
  }
  // The UI thread is stopped before the join, so a run still waiting on it can end.
  ~ApplyTest() override {
    ui.Stop();
    page.JoinApplyWorker();
    SetProfileStampSeedSource({});
  }

  MouseConfigRecord& Record() { return page.config.record; }

  // Each 16-bit stamp is stored high byte first at indexes 2k and 2k+1; 0x2468 for k = 1 becomes
  // 0x24 at index 2 and 0x68 at index 3.
  void SetDeviceStamps(const std::array<std::uint16_t, kStampCount>& stamps) {
    SimMouseState state = mouse.State();
    for (int k = 0; k < kStampCount; ++k) {
      state.profileStamps[2 * k] = static_cast<std::uint8_t>(stamps[k] >> 8);
      state.profileStamps[2 * k + 1] = static_cast<std::uint8_t>(stamps[k] & 0xFF);
    }
    mouse.SetState(state);
  }
  void SetDeviceProfile(std::uint8_t profile) {
    SimMouseState state = mouse.State();
    state.currentProfile = profile;
    mouse.SetState(state);
  }
  // One run as StartApplyWorker starts it, served to its end.
  void RunWorker(ApplyScope scope) {
    // Clearing the wire trace and notes first means each check sees this run only.
    wire.clear();
    page.calls.clear();
    ASSERT_TRUE(page.StartApplyWorker(scope));
    ui.ServeUntilFinished();
    page.JoinApplyWorker();
  }
  // (command, sub-kind) of every command set, reads with their read bit.
  std::vector<std::pair<int, int>> CommandList() const {
    std::vector<std::pair<int, int>> list;
    // Byte 3 of each set report is taken as the command and byte 5 as the sub-kind.
    for (const FeatureReport& r : SetReports()) list.emplace_back(r[3], r[5]);
    return list;
  }
  // A subKind of -1 matches any sub-kind; each match adds the bool, 0 or 1.
  int CountOf(int command, int subKind = -1) const {
    int count = 0;
    for (const auto& [c, s] : CommandList()) count += c == command && (subKind < 0 || s == subKind);
    return count;
  }
  // Reads the RANDOM section's key ProfileN, giving "<missing>" when the run never wrote it.
  std::string DescriptionStamp(int profile) const {
    return folder.Read("RANDOM", "Profile" + std::to_string(profile));
  }

  TempDeviceFolder folder;
  test::StoreHarness macros;
  SimUiThread ui;
  TestApplyPage page{link, macros.store, ui};
  std::uint32_t nextSeed = 1;
};

}  // namespace mousecfg
