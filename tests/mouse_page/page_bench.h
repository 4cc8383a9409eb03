#pragma once
// The mouse page's bench: the main window's bench (a temporary program folder holding the shipped
// resource tree and catalogue, the simulated mouse on the cable, the loop on a manual clock) with
// the bench skin (fixtures/mouse_page/mouse_page.xml) as the main window's skin. The main window
// is the program's own, made and started as the program does: its start-up loads the sample
// device's page (SelectDevice of the cable record, "ClickDevice") and synchronises the mouse. It
// also notes every custom message it gets, every notification and the runs a WM_DeviceWrite
// started. The key-function chooser is the page's own, on the bench skin's small chooser; the
// colour picker is the program's, and a test may have the bench answer it with a colour. Protocol
// waits pass at once unless a test holds them. Headless; the apply worker and the device threads
// run on their own threads, the rest on the test's.
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <utility>

#include "app/main_window_fixture.h"
#include "device/image/key_action.h"
#include "macro/document/macro_json.h"
#include "macro/store/macro_store.h"
#include "pages/mouse/mouse_key_sel_popup.h"
#include "pages/mouse/mouse_page.h"
#include "pages/mouse/option_groups.h"
#include "pages/mouse/pop_color_wnd.h"
#include "platform/dui/list.h"
#include "platform/dui/progress.h"
#include "platform/dui/ui_driver.h"
#include "platform/fs/fs.h"
#include "ui/main_window_messages.h"
#include "ui/message_box/skinned_message_boxes.h"

namespace mousecfg {

// The media key function "Mute".
inline constexpr KeyFunctionCode kMute = 36;

// A custom window message as the main window got it.
struct BenchMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const BenchMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const BenchMessage& m) {
  return out << "WM_USER+" << (m.message - WM_USER) << "(" << m.wParam << ", " << m.lParam << ")";
}

// The program's main window, noting what reaches it before handling it as ever.
class BenchMainWindow final : public COrvMainWnd {
 public:
  using COrvMainWnd::COrvMainWnd;

  std::vector<BenchMessage> messages;
  std::vector<std::string> notifications;  // "type:sender"
  int runsStarted = 0;                     // by a WM_DeviceWrite

 protected:
  void Notify(TNotifyUI& msg) override {
    notifications.push_back(msg.sType + ":" + std::string(msg.pSender ? msg.pSender->GetName() : ""));
    COrvMainWnd::Notify(msg);
  }
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
    if (message >= WM_USER && message < WM_APP) messages.push_back({message, wParam, lParam});
    // A run holds the device until it has been on the UI thread, which is here now.
    const bool busyBefore = MousePage().deviceBusy;
    const LRESULT result = COrvMainWnd::HandleCustomMessage(message, wParam, lParam, handled);
    if (message == WM_DeviceWrite && !busyBefore && MousePage().deviceBusy) ++runsStarted;
    return result;
  }
};

// How the bench found each colour picker it answered: its base colour and its window's rectangle.
struct ColourPickerOpenings {
  std::vector<std::pair<DWORD, RECT>> opened;
};

// A key binding as a saved configuration holds it.
inline KeyEntry Binding(KeyFunctionCode code, std::string text = "", std::string grpGuid = "",
                        std::string macGuid = "") {
  KeyEntry entry;
  entry.functionCode = code;
  entry.text = std::move(text);
  entry.grpGuid = std::move(grpGuid);
  entry.macGuid = std::move(macGuid);
  return entry;
}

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
    for (const auto& [fixture, skin] :
         {std::pair{"mouse_page.xml", "MainWnd.xml"}, std::pair{"mouse_exmenu.xml", "mouse_exmenu.xml"}}) {
      fs::copy_file(fs::path(MOUSECFG_TEST_FIXTURES) / "mouse_page" / fixture, SkinFolder() / skin,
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
    app.PlugCable();
    store.SaveConfig();  // a macro document without macros
    page.languageTexts = {{"Tip", "Tip"},
                          {"Json Warn", "A layout cannot be read"},
                          {"MessageOK", "OK"},
                          {"MessageCancel", "Cancel"}};
    chooser = dynamic_cast<MouseKeySelPopup*>(page.keySelPopup.get());
  }
  ~PageBench() {
    protocolClock.SetAutoAdvance(true);  // a write a test held goes on to its end
    protocolClock.Advance(Millis(1000));
  }
  PageBench(const PageBench&) = delete;
  PageBench& operator=(const PageBench&) = delete;

  fs::path Program() const { return app.Program(); }
  fs::path SkinFolder() const { return Program() / "res/res_black"; }
  fs::path SetIni() const { return app.SetIni(); }
  fs::path DeviceFolder() const { return app.DeviceFolder(); }
  fs::path PositionFolder() const { return SkinFolder() / "MouseVanta/MouseA/Position"; }

  // From now on the bench answers every colour picker as a user would: the colour's six
  // hexadecimal digits into "colorHex", Return, then OK (so the colour is taken opaque).
  ColourPickerOpenings& InstallColourPicker(DWORD answer) {
    ui.AnswerModals("PopColorWnd", [this, answer](WindowImplBase& window) {
      auto& picker = dynamic_cast<CPopColorWnd&>(window);
      pickerOpenings.opened.emplace_back(picker.BaseColour(), picker.GetWindowRect());
      char digits[8];
      std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(answer & 0xFFFFFF));
      EXPECT_TRUE(ui.TypeText(picker, "colorHex", digits));
      ui.PressEnter();
      EXPECT_TRUE(ui.Click(picker, "popok"));
    });
    return pickerOpenings;
  }

  // The sensor chip the simulated mouse reports.
  void ReportChip(int chip) {
    SimMouseState state = mouse.State();
    state.status[2] = static_cast<std::uint8_t>(chip);
    mouse.SetState(state);
  }

  // Starts the main window as the program does: its start-up loads the sample device's page (its
  // layouts, then the profile with the chip the simulated mouse reports, the description and the
  // saved configuration) and synchronises the mouse. Then the mouse is put back as it was, so that
  // a test begins with a mouse nothing was written to; the bench notes what happens from then on.
  void Start(std::string_view onlyOnePageVersion = "0") {
    ASSERT_TRUE(IniWriteString(SetIni(), "Set", "OnlyOnePageVersion", onlyOnePageVersion));
    // The window loads the page's texts from the language file it starts with: the bench's texts
    // are that file's.
    std::string language = "[Mouse]\n";
    for (const auto& [id, text] : page.languageTexts) language += id + "=" + text + "\n";
    ASSERT_TRUE(IniWriteString(SetIni(), "Set", "Language", "1"));
    ASSERT_TRUE(AtomicWriteFile(Program() / "res/Language/lan_en.ini", language));
    const SimMouseState untouched = mouse.State();
    app.Create(window);
    ASSERT_TRUE(Settle());
    mouse.SetState(untouched);
    window.messages.clear();
    window.notifications.clear();
    window.runsStarted = 0;
    std::lock_guard lock(wireMutex);
    wire.clear();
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

  // With the chooser open: its tab, then the item of that tab's list, as a user clicks them.
  bool Choose(std::string_view tab, std::string_view item) {
    return ui.Click(window, tab) && ui.Click(window, item);
  }
  // Presses the left button at a point of the window (client coordinates) and, unless told not
  // to, lets it go there.
  void PressAt(POINT pt, bool release = true) {
    loop.SetCursorPos(window.ClientToScreen(pt));
    window.PostMessage(WM_LBUTTONDOWN, 1, MakePointParam(pt.x, pt.y));
    loop.PumpPending();
    if (!release) return;
    window.PostMessage(WM_LBUTTONUP, 0, MakePointParam(pt.x, pt.y));
    loop.PumpPending();
  }
  // Clicks the centre of a control (drop-list items share a name).
  void ClickControl(CControlUI& control) {
    const RECT rc = control.GetPos();
    PressAt({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  }
  // Item `index` of a drop list of the chooser, once the list was opened with its button.
  void ClickListItem(std::string_view list, int index) {
    auto* items = ControlAs<CListUI>(list);
    ASSERT_NE(items, nullptr);
    ASSERT_LT(index, items->GetCount());
    window.GetPaintManager().NeedUpdate();
    ClickControl(*items->GetItemAt(index));
  }
  // Two macro groups in the store: "Office" with "Copy line" and "Paste line", "Games" with "Jump".
  void AddTwoMacroGroups() {
    store.NewGroup(-1, u"Office");  // each inserts behind the index it is given
    store.NewMacro(0, -1, u"Copy line");
    store.NewMacro(0, 0, u"Paste line");
    store.NewGroup(0, u"Games");
    store.NewMacro(1, -1, u"Jump");
  }

  // The tab the chooser shows (-1 before it was first opened) and the item selected in that tab's
  // list ("" for none or the macro tab).
  int ShownTab() { return GetSelectedOptionIndex(window.GetPaintManager(), kChooserTabGroup); }
  std::string ShownItem() {
    const std::string_view name = FunctionListOfTab(ShownTab());
    const auto* list = name.empty() ? nullptr : ControlAs<CListUI>(name);
    if (!list || list->GetCurSel() < 0) return "";
    return std::string(list->GetItemAt(list->GetCurSel())->GetName());
  }

  CControlUI* Control(std::string_view name) { return window.FindControl(name); }
  template <class T>
  T* ControlAs(std::string_view name) {
    return dynamic_cast<T*>(window.FindControl(name));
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

  MainWindowBench app;
  SimMouse& mouse = app.cable;
  ManualClock& protocolClock = app.protocolClock;
  MessageLoop& loop = app.loop;
  std::mutex& wireMutex = app.wireMutex;
  std::vector<WireExchange>& wire = app.wire;
  FakeFileDialogs& dialogs = app.dialogs;
  SkinnedMessageBoxes boxes{BoxEcho::kNone};
  BenchMainWindow window{app.Setup(boxes)};
  MousePage& page = window.MousePage();
  DeviceLink& link = window.Link();
  MacroStore& store = window.Macros();
  std::atomic<int>& connectionMode = window.ConnectionMode;
  UiDriver ui{loop};
  MouseKeySelPopup* chooser = nullptr;  // the page's own
  ColourPickerOpenings pickerOpenings;
};

class PageTest : public ::testing::Test, public PageBench {};

}  // namespace mousecfg
