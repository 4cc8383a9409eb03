/*
 * The constructor writes both skins and every shipped Set.ini value, and sets the mouse's charge
 * count to 17 before adding it. It then hands the link the device's read and write handles, and
 * only after that creates the owner and installs its message handler. Open builds the Setting on
 * the link, the two busy flags, the program folder and an argv recorder, sets its language texts,
 * chip index, close option, remind and red point values from the fixture, and runs the action from
 * the modal hook. Owner messages from WM_USER up are kept in arrival order for MessagesOf. Members
 * are declared so that each is built after what it uses: the loop after its clock, the traced
 * backend after the simulated one and its counter, and the link after the traced backend.
 */
#pragma once
// The settings window on its own: a small skin with the window's control names (a third lift-off
// option, the second power time's slider on 5..45 minutes, the ripple row hidden, a few links), a
// program folder whose res/Set.ini a test fills, an owner window that notes the custom messages
// (with the language code a WM_LanguageChosen carries) and destroys the window on WM_SettingClosed
// as the main window does, a device link on a simulated mouse whose reports are counted, start at
// logon in a temporary XDG_CONFIG_HOME, and the programs the window starts recorded. Headless, on
// a manual clock; the device requests on one that moves by each wait at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/scoped_environment.h"
#include "config/settings/set_ini.h"
#include "platform/dui/dui_test_support.h"
#include "platform/dui/option.h"
#include "platform/dui/ui_driver.h"
#include "platform/dui/window_registry.h"
#include "platform/ini/ini.h"
#include "sim/sim_hid_backend.h"
#include "sim/wire_trace.h"
#include "support/temp_dir.h"
#include "ui/main_window_messages.h"
#include "ui/setting/setting_wnd.h"

namespace mousecfg {

inline constexpr const char* kSettingTestSkin = R"(<Window size="700,400"><VerticalLayout>
  <HorizontalLayout height="24">
    <Option name="opt_routine" group="pages" width="50"/><Option name="opt_more" group="pages" width="50"/>
    <Option name="opt_about" group="pages" width="50"/>
    <Control name="setting_about_red_point" width="8" visible="false"/>
    <Label name="caption" text="Settings" resourcetext="true" width="120"/><Button name="btn_close" width="30"/>
  </HorizontalLayout>
  <Combo name="btn_language" height="24"><ListLabelElement name="lan_en" text="English"/>
    <ListLabelElement name="lan_de" text="Deutsch"/><ListLabelElement name="lan_cn" text="cn"/></Combo>
  <HorizontalLayout height="24">
    <CheckBox name="opt_automaticallyOpen" width="60"/><CheckBox name="opt_automaticallyHide" width="60"/>
    <CheckBox name="opt_dpipopck" width="60"/><CheckBox name="opt_lightmode" width="60"/>
    <CheckBox name="intell_save_power" width="60"/>
  </HorizontalLayout>
  <HorizontalLayout height="24"><Slider name="Slider_Sleep_Time" width="200" min="1" max="60"/>
    <Edit name="Edit_Sleep_Time" width="50"/><Label name="Value_Sleep_Time" width="40"/></HorizontalLayout>
  <HorizontalLayout height="24"><Slider name="Slider_PD_Time" width="200" min="5" max="45"/>
    <Edit name="Edit_PD_Time" width="50"/><Label name="Value_PD_Time" width="40"/></HorizontalLayout>
  <HorizontalLayout name="LODHeight_Ver" height="24"><Option name="LODHeight1" group="LODHeight" text="low" width="60"/>
    <Option name="LODHeight2" group="LODHeight" text="high" width="60"/>
    <Option name="LODHeight3" group="LODHeight" text="higher" width="60"/></HorizontalLayout>
  <HorizontalLayout name="StraightLine_Ver" height="24"><CheckBox name="StraightLineCorrection" width="60"/></HorizontalLayout>
  <HorizontalLayout name="RippleCtrl_Ver" height="24" visible="false"><CheckBox name="RippleControlEn" width="60"/></HorizontalLayout>
  <HorizontalLayout height="24"><Option name="Minimize" group="close" width="60"/><Option name="Exit" group="close" width="60"/>
    <CheckBox name="RemindAgain" width="60"/></HorizontalLayout>
  <HorizontalLayout height="24"><Label name="ChargeCntLabel" width="50"/><Button name="btn_update" width="60"/>
    <Control name="setting_red_point" width="8" visible="false"/>
    <Button name="link_site" width="40"/><Button name="link_file" width="40"/><Button name="link_path" width="40"/>
    <Button name="link_script" width="40"/><Button name="link_empty" width="40"/></HorizontalLayout>
  </VerticalLayout></Window>)";

// A custom message as the owner got it.
struct OwnerMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // Defaulted equality lets EXPECT_EQ compare whole lists of owner messages.
  bool operator==(const OwnerMessage&) const = default;
};

// Failure output names the message as an offset from WM_USER and prints wParam as a signed long
// long.
inline std::ostream& operator<<(std::ostream& out, const OwnerMessage& m) {
  return out << "WM_USER+" << (m.message - WM_USER) << "(" << static_cast<long long>(m.wParam) << ", "
             << m.lParam << ")";
}

class SettingTest : public ::testing::Test {
 protected:
  SettingTest() {
    skins.Write("setting.xml", kSettingTestSkin);
    skins.Write("main.xml", R"(<Window size="800,500"><VerticalLayout/></Window>)");
    fs::create_directories(program.path() / "res");
    for (const auto& [key, value] : kShippedSettings) WriteSet(key, value);
    env.Set("XDG_CONFIG_HOME", config.path().string());
    // The protocol clock is separate from the UI clock, so device waits move no window timer.
    protocolClock.SetAutoAdvance(true);
    // The state is copied, changed and set back before the mouse is added.
    SimMouseState state = mouse.State();
    state.chargeCount = 17;
    mouse.SetState(state);
    // AddMouse gives the device path, which is opened once for reading and once for writing.
    const std::string path = simHid.AddMouse(mouse, 0x1209, 0x0001, "Sim Mouse");
    link.UseRecordHandles(simHid.Open(path, HidOpenMode::kRead), simHid.Open(path, HidOpenMode::kWrite));
    owner.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
    owner.MoveWindow(100, 100, 800, 500);
    owner.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, bool& handled) -> LRESULT {
      // handled stays false, so default processing runs for every message.
      handled = false;
      if (message < WM_USER) return 0;
      messages.push_back({message, wParam, lParam});
      // A payload is recorded only when the message is WM_LanguageChosen.
      if (const auto* code = owner.MessagePayload<std::string>(); code && message == WM_LanguageChosen)
        languageCodes.push_back(*code);
      // The test's hook runs before WM_SettingClosed destroys the window, while the window can
      // still be looked up.
      if (onOwnerMessage) onOwnerMessage(message);
      if (message == WM_SettingClosed) {
        // Found by the name "setting" that Open passes to Create.
        if (CWindowWnd* open = WindowRegistry::Lookup(WindowRegistry::FindWindow(std::nullopt, "setting")))
          open->DestroyWindow();
      }
      return 0;
    };
    loop.PumpPending();
  }

  // Writes into the kSet section of res/Set.ini; a failed write stops the test.
  void WriteSet(std::string_view key, std::string_view value) {
    ASSERT_TRUE(IniWriteString(SetIni(), set_ini::kSet, key, value));
  }
  int ReadSet(std::string_view key) { return IniReadInt(SetIni(), set_ini::kSet, key); }
  fs::path SetIni() const { return program.path() / "res/Set.ini"; }
  fs::path AutostartEntry() const { return config.path() / "autostart/mousecfg.desktop"; }

  // Opens the window modally as the main window does; action runs once its controls are loaded,
  // and the window is closed afterwards when it is still open.
  void Open(const std::function<void(Setting&)>& action) {
    // The recorder notes each argv and reports success without starting anything.
    auto* setting = new Setting({link, deviceBusy, profileSwitchPending, folder, program.path() / "mousecfg",
                                 [this](const std::vector<std::string>& argv) {
                                   started.push_back(argv);
                                   return true;
                                 }});
    setting->languageTexts = texts;
    setting->chipIndex = chipIndex;
    setting->closeOption = closeOption;
    setting->remind = remind;
    ASSERT_NE(setting->Create(owner.GetHWND(), "setting", kSettingStyle, 0), kNoWindow);
    // redPointFlag is set only after Create, unlike the other fields.
    setting->redPointFlag = redPointFlag;
    // Runs inside ShowModal. Pending messages are pumped first so the controls are loaded. The
    // handle is taken before the action, because the action may close the window and the registry
    // then no longer finds it.
    ui.OnModal([&](WindowImplBase& window) {
      ui.Pump();
      const WindowHandle handle = window.GetHWND();
      action(dynamic_cast<Setting&>(window));
      if (CWindowWnd* open = WindowRegistry::Lookup(handle)) open->Close();
    });
    // Returns once the modal loop ends; messages posted on close are then pumped.
    setting->ShowModal();
    loop.PumpPending();
  }

  // Keeps the owner's arrival order.
  std::vector<OwnerMessage> MessagesOf(UINT message) const {
    std::vector<OwnerMessage> found;
    for (const OwnerMessage& m : messages)
      if (m.message == message) found.push_back(m);
    return found;
  }
  static std::string Text(Setting& window, std::string_view name) {
    return window.GetPaintManager().FindControl(name)->GetText();
  }
  static bool Selected(Setting& window, std::string_view name);
  static bool Visible(Setting& window, std::string_view name) {
    return window.GetPaintManager().FindControl(name)->IsVisible();
  }
  // The number of set reports seen on the traced wire.
  size_t ReportsSet() const { return reportsSet; }

  // WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU.
  static constexpr std::uint32_t kSettingStyle = 0x96C80000u;
  // Written into Set.ini by the constructor; a test overrides single keys with WriteSet before
  // Open.
  static constexpr std::pair<std::string_view, std::string_view> kShippedSettings[] = {
      {"Language", "1"},
      {"AutomaticallyOpenEn", "0"},
      {"AutomaticallyHideEn", "0"},
      {"SoftName", "mousecfg"},
      {"DpiPopEn", "1"},
      {"OverallLightControlEn", "1"},
      {"SavePowerSelect", "0"},
      {"SleepTime", "10"},
      {"PDTime", "30"},
      {"StraightLineCorrectEn", "0"},
      {"RippleCtrlEn", "0"},
      {"LODHeight", "0"},
      {"link_site", "https://example.org/mousecfg"},
      {"link_file", "file:///etc/passwd"},
      {"link_path", "/usr/bin/xterm"},
      {"link_script", "javascript:alert(1)"}};

  TempDir program;
  TempDir config;
  // Built from program's path, so it must be declared after program.
  ProgramFolder folder{program.path()};
  ScopedEnvironment env;
  ManualClock clock;
  MessageLoop loop{clock};
  testing::SkinFolder skins;
  UiDriver ui{loop};
  testing::TestWindow owner{"Main", "main.xml"};
  ManualClock protocolClock;
  SimMouse mouse{""};
  SimHidBackend simHid;
  size_t reportsSet = 0;
  // Counts every set exchange passing between the link and the simulated mouse.
  TracingHidBackend hid{simHid, protocolClock, [this](const WireExchange& e) {
                          if (e.event == WireEvent::kSet) ++reportsSet;
                        }};
  DeviceLink link{hid, nullptr, protocolClock};
  std::atomic<bool> deviceBusy{false};
  std::atomic<bool> profileSwitchPending{false};
  LanguageTexts texts{{"Settings", "Settings"}};
  // Defaults that Open puts into each Setting; a test changes them before calling Open.
  int chipIndex = 4;
  int closeOption = 0;
  int remind = 1;
  bool redPointFlag = false;
  std::vector<OwnerMessage> messages;
  std::vector<std::string> languageCodes;
  std::function<void(UINT)> onOwnerMessage;
  std::vector<std::vector<std::string>> started;
};

// False both for a missing control and for one that is not an option.
inline bool SettingTest::Selected(Setting& window, std::string_view name) {
  const auto* option = dynamic_cast<const COptionUI*>(window.GetPaintManager().FindControl(name));
  return option && option->IsSelected();
}

}  // namespace mousecfg
