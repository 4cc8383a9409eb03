#pragma once
// The mouse page's bench: a temporary program folder holding the shipped resource tree with the
// bench skin (fixtures/config_page/mouse_page.xml) in its black skin folder, a stand-in main
// window of that skin whose page is a MousePage, and the simulated mouse on the cable. The stand-in
// notes every custom message it gets, every notification and the runs its WM_DeviceWrite started,
// and handles WM_DeviceWrite, the settings messages and the popup results with the main window's
// own code; a test may install a colour picker that confirms a colour at once. The loop and the
// protocol waits run on manual clocks; protocol waits pass at once unless a test holds them.
// Headless; everything but the apply worker runs on the test's thread.
#include <gtest/gtest.h>

#include <mutex>
#include <utility>

#include "config/page/mouse_page.h"
#include "config/page/mouse_page_messages.h"
#include "device/image/key_action.h"
#include "macro/document/macro_json.h"
#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"
#include "platform/dui/progress.h"
#include "platform/dui/ui_driver.h"
#include "platform/dui/window_impl_base.h"
#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "sim/sim_hid_backend.h"
#include "sim/wire_trace.h"
#include "support/pump_until.h"
#include "support/temp_dir.h"
#include "ui/main_window_messages.h"
#include "ui/message_box/skinned_message_boxes.h"

namespace mousecfg {

// A custom window message as the stand-in got it.
struct BenchMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const BenchMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const BenchMessage& m) {
  return out << "WM_USER+" << (m.message - WM_USER) << "(" << m.wParam << ", " << m.lParam << ")";
}

// Reaches the bench loop as the main window's channel does.
class BenchChannel final : public MainWindowChannel {
 public:
  explicit BenchChannel(MessageLoop& loop) : loop_(loop) {}
  void SetWindow(WindowHandle window) { window_ = window; }

  void Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
            std::unique_ptr<WindowMessagePayload>) override {
    loop_.Post(window_, message, wParam, lParam);
  }
  std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                     std::stop_token) override {
    return SendMessage(window_, message, wParam, lParam);
  }
  bool Invoke(std::function<void()> fn, std::stop_token) override { return loop_.Invoke(std::move(fn)); }

 private:
  MessageLoop& loop_;
  std::atomic<WindowHandle> window_{kNoWindow};
};

// The main window as far as the page needs one.
class StandInMainWindow final : public WindowImplBase {
 public:
  explicit StandInMainWindow(MousePage& page) : page_(page) {}
  std::string GetWindowClassName() const override { return "MousePageBench"; }
  CControlUI* Find(std::string_view name) { return m_PaintManager.FindControl(name); }

  std::vector<BenchMessage> messages;
  std::vector<std::string> notifications;  // "type:sender"
  int runsStarted = 0;                     // by a WM_DeviceWrite
  bool connected = true;
  fs::path setIniPath;

 protected:
  std::string GetSkinFile() const override { return "mouse_page.xml"; }
  void Notify(TNotifyUI& msg) override {
    notifications.push_back(msg.sType + ":" + (msg.pSender ? msg.pSender->GetName() : std::string()));
    page_.Notify(msg);
    WindowImplBase::Notify(msg);
  }
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
    if (message >= WM_USER && message < WM_APP) messages.push_back({message, wParam, lParam});
    if (message == WM_TrayMenuCommand) {  // a menu item, as the main window hands it to the page
      if (const auto* item = MessagePayload<std::string>()) {
        TNotifyUI notification = MenuClickNotification(*item);
        page_.Notify(notification);
      }
      handled = true;
      return 0;
    }
    // A run holds the device until it has been on the UI thread, which is here now.
    const bool busyBefore = page_.deviceBusy;
    handled = HandleMousePageMessage({page_, *this, connected, setIniPath}, message, wParam, lParam);
    if (message == WM_DeviceWrite && !busyBefore && page_.deviceBusy) ++runsStarted;
    return 0;
  }

 private:
  MousePage& page_;
};

// The key-function chooser as far as the page sees it: notes where it was opened and what it was
// handed; Choose binds a function as the chooser does.
class StandInChooser final : public KeyChooser {
 public:
  void Show(CControlUI* keyControl, MouseConfigRecord* record, MacroStore*, CPaintManagerUI*,
            CWindowWnd* window, const std::string&, const std::string&, const std::string&,
            const std::string&, bool) override {
    shownFor.push_back(keyControl->GetName());
    key_ = keyControl->GetName();
    record_ = record;
    window_ = window;
  }
  void OnNotify(TNotifyUI& msg) override {
    notified.push_back(msg.sType + ":" + (msg.pSender ? msg.pSender->GetName() : std::string()));
  }
  // The key it was last opened for gets the function in the record's current key map, then
  // WM_KeyFunctionChosen (1, applied) goes to the main window.
  void Choose(KeyFunctionCode code, const std::string& text, LPARAM applied = 1) {
    KeyEntry& entry = record_->keyMaps[static_cast<size_t>(record_->curporfile)][key_];
    entry.functionCode = code;
    entry.text = text;
    window_->PostMessage(WM_KeyFunctionChosen, 1, applied);
  }

  std::vector<std::string> shownFor;
  std::vector<std::string> notified;

 private:
  std::string key_;
  MouseConfigRecord* record_ = nullptr;
  CWindowWnd* window_ = nullptr;
};

// The colour picker as far as the page sees it: notes how it was opened and confirms `answer` at
// once, as a user's pick does (WM_ColorChosen to its owner).
class StandInColourPicker final : public ColourPicker {
 public:
  explicit StandInColourPicker(DWORD answer) : answer_(answer) {}
  void ShowModal(CWindowWnd& owner, DWORD initial, const RECT& placement) override {
    opened.push_back({initial, placement});
    owner.PostMessage(WM_ColorChosen, 1, static_cast<LPARAM>(answer_));
  }
  std::vector<std::pair<DWORD, RECT>> opened;

 private:
  DWORD answer_;
};

// A page layout file's document: the container and the described controls.
inline Json PageLayoutJson(const std::string& container, Json controls) {
  return {{"Containerinfo",
           {{"containname", container},
            {"width", 0},
            {"height", 0},
            {"bkimage", ""},
            {"normalimage", ""},
            {"overimage", ""},
            {"downimage", ""}}},
          {"Controlinfo", std::move(controls)}};
}

class PageBench {
 public:
  PageBench() {
    fs::copy(MOUSECFG_SOURCE_RES, Program() / "res", fs::copy_options::recursive);
    for (const char* skin : {"mouse_page.xml", "mouse_exmenu.xml"}) {
      fs::copy_file(fs::path(MOUSECFG_TEST_FIXTURES) / "config_page" / skin, SkinFolder() / skin,
                    fs::copy_options::overwrite_existing);
    }
    // The shipped position layouts describe the shipped skin; the test skin's pages start with
    // blank ones, which tests replace as they need.
    for (const auto& [file, container] : {std::pair{"mousekey.json", "ver_mousekey"},
                                          {"mousekey2.json", "ver_mousekey2"},
                                          {"mouseadv.json", "ver_mouseadv"},
                                          {"mouselight.json", "ver_mouselight"},
                                          {"mousemain.json", "ver_mousemain"}})
      EXPECT_TRUE(AtomicWriteFile(PositionFolder() / file, PageLayoutJson(container, Json::array()).dump(4)));
    CPaintManagerUI::SetInstancePath(Program());
    CPaintManagerUI::SetResourcePath(SkinFolder());
    protocolClock.SetAutoAdvance(true);
    const std::string path = simHid.AddMouse(mouse, 0x1209, 0x0001, "MouseA Wired");
    link.UseRecordHandles(simHid.Open(path, HidOpenMode::kRead), simHid.Open(path, HidOpenMode::kWrite));
    page.languageTexts = {{"Tip", "Tip"},
                          {"Json Warn", "A layout cannot be read"},
                          {"MessageOK", "OK"},
                          {"MessageCancel", "Cancel"}};
    auto standIn = std::make_unique<StandInChooser>();
    chooser = standIn.get();
    page.keySelPopup = std::move(standIn);
    page.connectionModeRef = &connectionMode;
  }
  ~PageBench() {
    loop.Stop();
    protocolClock.SetAutoAdvance(true);  // a write a test held goes on to its end
    protocolClock.Advance(Millis(1000));
    page.JoinApplyWorker();
    if (window.IsWindow()) window.DestroyWindow();
  }
  PageBench(const PageBench&) = delete;
  PageBench& operator=(const PageBench&) = delete;

  fs::path Program() const { return program.path(); }
  fs::path SkinFolder() const { return Program() / "res/res_black"; }
  fs::path SetIni() const { return Program() / "res/Set.ini"; }
  fs::path DeviceFolder() const { return Program() / "res/MouseVanta/MouseA"; }
  fs::path PositionFolder() const { return SkinFolder() / "MouseVanta/MouseA/Position"; }

  // From now on a colour button opens a picker that confirms `answer`.
  StandInColourPicker& InstallColourPicker(DWORD answer) {
    auto picker = std::make_unique<StandInColourPicker>(answer);
    StandInColourPicker& standIn = *picker;
    page.colourPicker = std::move(picker);
    return standIn;
  }

  // The sensor chip the simulated mouse reports.
  void ReportChip(int chip) {
    SimMouseState state = mouse.State();
    state.status[2] = static_cast<std::uint8_t>(chip);
    mouse.SetState(state);
  }

  // Makes the window, initialises the page as "windowinit" does and loads the sample device's
  // page as the main window does: its layouts, then the profile (the chip the simulated mouse
  // reports, the description, the saved configuration).
  void Start(std::string_view onlyOnePageVersion = "0") {
    ASSERT_TRUE(IniWriteString(SetIni(), "Set", "OnlyOnePageVersion", onlyOnePageVersion));
    window.setIniPath = SetIni();
    ASSERT_NE(window.Create(kNoWindow, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 0, 990, 690), kNoWindow);
    channel.SetWindow(window.GetHWND());
    page.Init(&window, &window.GetPaintManager());
    page.config.deviceFolder = DeviceFolder();
    page.deviceName = "MouseA";
    page.LoadLayout(page.skinRoot + "/MouseVanta/MouseA");
    page.LoadProfile(BusyHold::kClaim);
    loop.PumpPending();
  }

  // From now on a started write stops in its first protocol wait, once it has filled its image;
  // Settle lets it go on.
  void HoldProtocolWaits() { protocolClock.SetAutoAdvance(false); }
  bool PumpUntilWriteWaits() {
    return PumpUntil([&] { return protocolClock.Sleepers() > 0; });
  }
  // Runs posted messages and a started write to its end, protocol waits passing at once.
  bool Settle() {
    loop.PumpPending();
    protocolClock.SetAutoAdvance(true);
    protocolClock.Advance(Millis(1000));
    const bool ended = PumpUntil([&] { return !page.deviceBusy; });
    page.JoinApplyWorker();
    loop.PumpPending();
    return ended;
  }
  bool PumpUntil(const std::function<bool()>& done) { return mousecfg::PumpUntil(loop, done); }

  // Presses the slider at its value, drags it to value in `steps` moves and lets it go.
  bool DragSlider(std::string_view name, int value, int steps) {
    auto* slider = ControlAs<CSliderUI>(name);
    if (!slider || !slider->IsVisible()) return false;
    const POINT from = slider->PointForValue(slider->GetValue());
    const POINT to = slider->PointForValue(value);
    const auto mouseAt = [&](UINT message, POINT pt) {
      loop.SetCursorPos(window.ClientToScreen(pt));
      window.PostMessage(message, message == WM_LBUTTONDOWN ? 1 : 0, MakePointParam(pt.x, pt.y));
      loop.PumpPending();
    };
    mouseAt(WM_MOUSEMOVE, from);
    mouseAt(WM_LBUTTONDOWN, from);
    for (int step = 1; step <= steps; ++step)
      mouseAt(WM_MOUSEMOVE,
              {from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
    mouseAt(WM_LBUTTONUP, to);
    return true;
  }
  // What a fresh simulated mouse holds after the whole current profile of record was written to
  // it.
  SimMouseState MouseAfterFullWrite(const MouseConfigRecord& record) {
    ManualClock clock;
    clock.SetAutoAdvance(true);
    SimMouse fresh{""};
    SimHidBackend backend;
    const std::string path = backend.AddMouse(fresh, 0x1209, 0x0001, "MouseA Wired");
    DeviceLink freshLink{backend, nullptr, clock};
    freshLink.UseRecordHandles(backend.Open(path, HidOpenMode::kRead),
                               backend.Open(path, HidOpenMode::kWrite));
    DeviceImage image{freshLink};
    image.ShortCutMac = page.deviceImage.ShortCutMac;
    image.OtherKeyMac = page.deviceImage.OtherKeyMac;
    image.RepeatCount = 1;
    image.CollectFromConfig(record, store);
    EXPECT_TRUE(image.InitApply());
    return fresh.State();
  }

  CControlUI* Control(std::string_view name) { return window.Find(name); }
  template <class T>
  T* ControlAs(std::string_view name) {
    return dynamic_cast<T*>(window.Find(name));
  }
  MouseConfigRecord& Record() { return page.config.record; }
  // The custom messages of one kind the stand-in got.
  std::vector<BenchMessage> MessagesOf(UINT message) const {
    std::vector<BenchMessage> found;
    for (const BenchMessage& m : window.messages)
      if (m.message == message) found.push_back(m);
    return found;
  }
  // The payloads of the key action commands (0x04 main bank, 0x05 extra bank) set for a key
  // position, in order.
  std::vector<DeviceKeyAction> KeyActionsSent(std::uint8_t command, int position) {
    std::lock_guard lock(wireMutex);
    std::vector<DeviceKeyAction> found;
    for (const WireExchange& e : wire) {
      if (e.event != WireEvent::kSet || e.report[3] != command || e.report[6] != 4 * position) continue;
      found.push_back({e.report[9], e.report[10], e.report[11], e.report[12]});
    }
    return found;
  }

  TempDir program;
  ManualClock loopClock;
  MessageLoop loop{loopClock};
  ManualClock protocolClock;
  SimMouse mouse{""};
  SimHidBackend simHid;
  std::mutex wireMutex;
  std::vector<WireExchange> wire;
  TracingHidBackend hid{simHid, protocolClock, [this](const WireExchange& e) {
                          std::lock_guard lock(wireMutex);
                          wire.push_back(e);
                        }};
  DeviceLink link{hid, nullptr, protocolClock};
  FakeFileDialogs dialogs;
  SkinnedMessageBoxes boxes{BoxEcho::kNone};
  MacroStore store{ProgramFolder(Program()), dialogs, boxes};
  BenchChannel channel{loop};
  std::atomic<int> connectionMode{kCableConnection};
  MousePage page{link, store, channel, ProgramFolder(Program()), boxes, dialogs};
  StandInMainWindow window{page};
  UiDriver ui{loop};
  StandInChooser* chooser = nullptr;
};

class PageTest : public ::testing::Test, public PageBench {};

}  // namespace mousecfg
