#pragma once
// The main window on a temporary program folder (a copy of the shipped resource tree with its
// catalogue archive), headless, with simulated mice: the cable and the receiver of the sample
// catalogue. The loop runs on a manual clock (timers only fire when a test moves it), device
// requests on an auto-advancing one (protocol waits pass at once), the device threads in real
// time. Every exchange with a mouse is kept.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "app/orv_main_wnd.h"
#include "app/startup_description.h"
#include "device/catalogue/find_dev.h"
#include "device/catalogue/zip_writer.h"
#include "platform/dialogs/fake_dialogs.h"
#include "platform/ini/ini.h"
#include "scoped_environment.h"
#include "sim/sim_hid_backend.h"
#include "sim/sim_hotplug.h"
#include "sim/wire_trace.h"
#include "support/pump_until.h"
#include "support/temp_dir.h"

namespace mousecfg {

// The lParam of a device message that comes from the cable mouse (its record is the first).
inline constexpr LPARAM kCableRecord = 0;

inline constexpr const char* kTestArchivePassword = "AppTestCatalogue";
inline constexpr std::uint16_t kSampleVendor = 0x1209;
inline constexpr std::uint16_t kSampleCablePid = 0x0001;
inline constexpr std::uint16_t kSampleReceiverPid = 0x0002;

// The front window apart from those the given window owns (they stay above their owner).
inline WindowHandle FrontWindowBesidesOwnedBy(const CWindowWnd& owner) {
  for (const WindowHandle handle : WindowRegistry::WindowsInZOrder()) {
    const CWindowWnd* window = WindowRegistry::Lookup(handle);
    if (window && window->GetOwner() != owner.GetHWND()) return handle;
  }
  return kNoWindow;
}

// One program folder and one main window; a test that needs several makes several.
class MainWindowBench {
 public:
  MainWindowBench() {
    fs::copy(MOUSECFG_SOURCE_RES, Program() / "res", fs::copy_options::recursive);
    const auto catalogue = ReadWholeFile(Program() / kCatalogueFile);
    EXPECT_TRUE(catalogue && WriteEncryptedZip(Program() / kCatalogueArchive, {{"Ndevice.json", *catalogue}},
                                               kTestArchivePassword));
    env.Set("XDG_CONFIG_HOME", (config.path()).string());
    protocolClock.SetAutoAdvance(true);
  }
  ~MainWindowBench() { window.reset(); }
  MainWindowBench(const MainWindowBench&) = delete;
  MainWindowBench& operator=(const MainWindowBench&) = delete;

  fs::path Program() const { return program.path(); }
  fs::path SetIni() const { return Program() / "res/Set.ini"; }
  fs::path DeviceFolder() const { return Program() / "res/MouseVanta/MouseA"; }
  fs::path AutostartEntry() const { return config.path() / "autostart/mousecfg.desktop"; }
  void WriteSet(std::string_view key, std::string_view value) const {
    ASSERT_TRUE(IniWriteString(SetIni(), "Set", key, value));
  }

  // Before Start the mice are simply there; afterwards each plug or unplug gives its notice.
  void PlugCable() { cablePath = notices.Plug(cable, kSampleVendor, kSampleCablePid, "MouseA Wired"); }
  void PlugReceiver() {
    receiverPath = notices.Plug(receiver, kSampleVendor, kSampleReceiverPid, "MouseA Receiver");
  }
  void UnplugCable() { notices.Unplug(cablePath); }
  void UnplugReceiver() { notices.Unplug(receiverPath); }
  // What the mouse answers to a status read: the link state and the battery byte.
  static void SetStatus(SimMouse& mouse, std::uint8_t link, std::uint8_t battery) {
    SimMouseState state = mouse.State();
    state.status[0] = link;
    state.status[1] = battery;
    mouse.SetState(state);
  }
  // Moves the loop's clock on and runs what became due.
  void Advance(Millis time) {
    loopClock.Advance(time);
    loop.PumpPending();
  }

  // What the program gives its main window: this bench's folder, devices, clocks and dialogs, the
  // given message boxes, and the skin folder the start-up description names (made the resource
  // path).
  MainWindowSetup Setup(MessageBoxes& messageBoxes, std::string commandLine = "") {
    const fs::path description = StartupDescriptionPath(ProgramFolder(Program()));
    const std::string skin = ReadSkinFolder(description);
    root.SetSkinFolder(skin);
    CPaintManagerUI::SetInstancePath(Program());
    CPaintManagerUI::SetResourcePath(Program() / skin);
    return MainWindowSetup{loop,
                           ProgramFolder(Program()),
                           Program() / "mousecfg",
                           root,
                           ReadInstanceName(description),
                           std::move(commandLine),
                           tracedHid,
                           notices,
                           ble,
                           SystemClock(),
                           protocolClock,
                           kTestArchivePassword,
                           dialogs,
                           messageBoxes,
                           {},
                           [this] { ready = true; }};
  }
  // Creates a main window made from Setup as the program does and runs the loop until it is ready.
  void Create(COrvMainWnd& made) {
    ASSERT_NE(made.Create(kNoWindow, made.InstanceName, kMainWindowStyle, 0, 0, 0, kMainWindowWidth,
                          kMainWindowHeight),
              kNoWindow);
    made.CenterWindow();
    ASSERT_TRUE(PumpUntil([&] { return ready; }));
  }
  // Makes the main window as the program does and runs the loop until it is ready.
  void Start(std::string commandLine = "") {
    window = std::make_unique<COrvMainWnd>(Setup(boxes, std::move(commandLine)));
    Create(*window);
  }

  // Pumps the loop until done() holds; false after ten seconds.
  bool PumpUntil(const std::function<bool()>& done) { return mousecfg::PumpUntil(loop, done); }
  // Pumps until no device write runs.
  bool PumpUntilIdle() {
    return PumpUntil([&] { return !window->MousePage().deviceBusy; });
  }

  // Starts with the given mice and lets the first synchronisation end.
  void StartWith(bool withCable, bool withReceiver) {
    if (withCable) PlugCable();
    if (withReceiver) PlugReceiver();
    Start();
    EXPECT_TRUE(Settle());
  }
  // Lets a started write end and runs what it left on the loop.
  bool Settle() {
    const bool idle = PumpUntilIdle();
    window->MousePage().JoinApplyWorker();
    loop.PumpPending();
    return idle;
  }
  // The kind of the device-state box the window keeps open; kNone without one.
  DeviceMessageKind BoxKind() {
    CMsgWnd* box = window->keptMessageBox.get();
    return box ? box->Kind() : DeviceMessageKind::kNone;
  }

  MousePage& Page() { return window->MousePage(); }
  MouseConfigRecord& Record() { return window->MousePage().config.record; }
  size_t ReportsSet() {
    std::lock_guard lock(wireMutex);
    return reportsSet;
  }
  void ResetReportsSet() {
    std::lock_guard lock(wireMutex);
    reportsSet = 0;
  }
  CControlUI* Control(std::string_view name) { return window->FindControl(name); }

  TempDir program;
  TempDir config;
  ScopedEnvironment env;
  ManualClock loopClock;
  MessageLoop loop{loopClock};
  ManualClock protocolClock;
  SimMouse cable{""};
  SimMouse receiver{""};
  SimHidBackend hid;
  std::mutex wireMutex;
  size_t reportsSet = 0;
  std::vector<WireExchange> wire;  // every exchange with a mouse, in order
  TracingHidBackend tracedHid{hid, protocolClock, [this](const WireExchange& e) {
                                std::lock_guard lock(wireMutex);
                                wire.push_back(e);
                                if (e.event == WireEvent::kSet) ++reportsSet;
                              }};
  SimHotplugSource notices{hid};
  std::string cablePath;
  std::string receiverPath;
  FakeFileDialogs dialogs;
  FakeMessageBoxes boxes;
  IBleLink* ble = nullptr;  // the Bluetooth library; none unless a test sets one before Start
  ResourceRoot root;
  bool ready = false;
  std::unique_ptr<COrvMainWnd> window;
};

class MainWindowTest : public ::testing::Test, public MainWindowBench {};

}  // namespace mousecfg
