// The main window and the notification area: the close button with and without its prompt, the
// remembered choice, the tray icon's clicks and menu, the device-state box's close button and the
// silent start at logon.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/dui/dui_test_support.h"
#include "platform/dui/ui_driver.h"
#include "sim/sim_ble_library.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

// Helpers for the close button, the tray icon and its menu, all working on the fixture's window
// and its settings file.
class MainWindowTrayTest : public MainWindowTest {
 protected:
  fs::path ConfigFile() const { return DeviceFolder() / "Config/MouseConfig.json"; }
  // Writes both halves of the close setting to the settings file. A fatal assertion inside this
  // void helper ends only the helper, not the calling test.
  void WriteCloseConfig(int closeOption, int remind) {
    ASSERT_TRUE(IniWriteString(SetIni(), "CloseConfig", "CloseOption", std::to_string(closeOption)));
    ASSERT_TRUE(IniWriteString(SetIni(), "CloseConfig", "Remind", std::to_string(remind)));
  }
  // A change the window has not saved yet, and a file that does not hold it.
  void MakeUnsavedChange() {
    ASSERT_TRUE(AtomicWriteFile(ConfigFile(), "{}\n"));
    Record().dpiProfiles[0].cruseldpi = 6;
  }
  // Loads the file into a fresh record and returns true only when the 6 set by MakeUnsavedChange
  // has reached the file.
  bool ChangeSaved() const {
    MouseConfigRecord saved;
    saved.Load(DeviceFolder());
    return saved.dpiProfiles[0].cruseldpi == 6;
  }
  // The click goes through the driver, so a prompt it opens is handled by the callback given to
  // ui.OnModal.
  void ClickClose() { ASSERT_TRUE(ui.Click(*window, "btn_close")); }
  // Delivers a mouse message as the tray icon would, then pumps whatever that message posted.
  void TrayNotify(UINT mouseMessage) {
    ASSERT_TRUE(window->trayIcon.InjectEvent(mouseMessage));
    loop.PumpPending();
  }
  void MenuCommand(std::string item) {
    // The command name travels with the posted message, so an empty name can be sent the same way
    // to check that it does nothing.
    window->PostMessage(WM_TrayMenuCommand, 0, 0, std::move(item));
    loop.PumpPending();
  }
  // The main window put away in the tray as the close button does.
  void PutInTray() {
    // The setting is written to the file and also set on the window, which read the file when it
    // started. With option 0 and no reminder, the close button hides the window without asking.
    WriteCloseConfig(0, 0);
    window->CloseOption = 0;
    window->Remind = 0;
    ClickClose();
    ASSERT_FALSE(window->IsWindowVisible());
  }
  std::vector<WindowHandle> WindowsOfClass(std::string_view className) {
    std::vector<WindowHandle> found;
    // Walks the registered windows in z order and keeps those whose class name matches, so the
    // result lists the front window first.
    for (WindowHandle handle : WindowRegistry::WindowsInZOrder())
      if (CWindowWnd* w = WindowRegistry::Lookup(handle); w && w->GetWindowClassName() == className)
        found.push_back(handle);
    return found;
  }

  // The driver runs on the fixture's loop, so its clicks and the modals they open are pumped along
  // with everything else.
  UiDriver ui{loop};
};

TEST_F(MainWindowTrayTest, WithoutThePromptTheCloseButtonDoesTheStoredChoiceAfterSaving) {
  struct Case {
    int closeOption;
    bool quits;
  };
  // Option 0 hides the window in the tray and option 1 quits. Remind is 0 in both cases, so
  // neither asks first.
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.closeOption);
    MainWindowBench bench;
    // The values go into the bench's own settings before Start, because the window reads the
    // choice when it starts.
    ASSERT_TRUE(IniWriteString(bench.SetIni(), "CloseConfig", "CloseOption", std::to_string(c.closeOption)));
    ASSERT_TRUE(IniWriteString(bench.SetIni(), "CloseConfig", "Remind", "0"));
    bench.PlugCable();
    bench.Start();
    ASSERT_TRUE(AtomicWriteFile(bench.DeviceFolder() / "Config/MouseConfig.json", "{}\n"));
    bench.Record().dpiProfiles[0].cruseldpi = 6;
    UiDriver driver(bench.loop);
    ASSERT_TRUE(driver.Click(*bench.window, "btn_close"));
    // No modal appeared, because without the reminder the stored choice acts at once.
    EXPECT_TRUE(driver.ModalsShown().empty());
    EXPECT_EQ(bench.loop.QuitRequested(), c.quits);
    EXPECT_EQ(bench.window->IsWindowVisible(), c.quits);
    // HiddenToTray is compared with the negated bool, so it must be 1 when the window is hidden
    // and 0 when it quits.
    EXPECT_EQ(bench.window->HiddenToTray, !c.quits);
    MouseConfigRecord saved;
    saved.Load(bench.DeviceFolder());
    EXPECT_EQ(saved.dpiProfiles[0].cruseldpi, 6);
  }
}

TEST_F(MainWindowTrayTest, ConfirmingExitAndNeverAskStoresBothAndTheNextCloseQuitsAtOnce) {
  WriteCloseConfig(0, 1);
  Start();
  ui.OnModal([&](WindowImplBase& prompt) {
    EXPECT_EQ(prompt.GetWindowClassName(), "CloseWnd");
    EXPECT_EQ(prompt.GetTitle(), "CloseWnd");
    EXPECT_EQ(prompt.GetOwner(), window->GetHWND());
    EXPECT_TRUE(Control("tranWnd_setting")->IsVisible());
    const RECT main = window->GetWindowRect();
    const RECT shown = prompt.GetWindowRect();
    // Centring uses integer halves: the prompt's left is the window's left plus half the width
    // difference, cut toward zero.
    EXPECT_EQ(shown.left, main.left + (main.Width() - shown.Width()) / 2) << "centred over the window";
    // The clicks come in order: first the choice, then never-ask, then OK, which closes the prompt
    // and applies both.
    EXPECT_TRUE(ui.Click(prompt, "Exit"));
    EXPECT_TRUE(ui.Click(prompt, "NotRemindAgain"));
    EXPECT_TRUE(ui.Click(prompt, "OkButton"));
  });
  ClickClose();
  // ModalsShown lists each modal as class|title, and exactly one appeared.
  EXPECT_EQ(ui.ModalsShown(), std::vector<std::string>{"CloseWnd|CloseWnd"});
  EXPECT_TRUE(loop.QuitRequested());
  // Exit is stored as option 1, and never-ask is stored as Remind 0.
  EXPECT_EQ(IniReadString(SetIni(), "CloseConfig", "CloseOption"), "1");
  EXPECT_EQ(IniReadString(SetIni(), "CloseConfig", "Remind"), "0");

  // A second bench starts on a copy of the stored settings and quits on close with no prompt, so
  // the choice holds across starts. The copy is made before Start because the settings are read at
  // start.
  MainWindowBench next;
  fs::copy_file(SetIni(), next.SetIni(), fs::copy_options::overwrite_existing);
  next.Start();
  UiDriver nextUi(next.loop);
  ASSERT_TRUE(nextUi.Click(*next.window, "btn_close"));
  EXPECT_TRUE(nextUi.ModalsShown().empty());
  EXPECT_TRUE(next.loop.QuitRequested());
}

TEST_F(MainWindowTrayTest, CancellingThePromptChangesNothingAndLetsItGo) {
  WriteCloseConfig(0, 1);
  Start();
  // The whole settings file is captured before the prompt, so a change to any key would show in
  // the comparison.
  const auto before = ReadWholeFile(SetIni());
  ui.OnModal([&](WindowImplBase& prompt) {
    // Exit is picked first, so Cancel has a changed choice to throw away.
    EXPECT_TRUE(ui.Click(prompt, "Exit"));
    EXPECT_TRUE(ui.Click(prompt, "CancelButton"));
  });
  ClickClose();
  EXPECT_EQ(ReadWholeFile(SetIni()), before);
  // tranWnd_setting, which is shown while the prompt is up, is hidden again, and the window lets
  // go of the prompt.
  EXPECT_FALSE(Control("tranWnd_setting")->IsVisible());
  EXPECT_EQ(window->closePrompt, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_FALSE(loop.QuitRequested());
}

TEST_F(MainWindowTrayTest, ConfirmingMinimiseHidesTheWindowInTheTray) {
  // Stored option 1 with Remind 1, so the close button asks first.
  WriteCloseConfig(1, 1);
  PlugCable();
  Start();
  MakeUnsavedChange();
  ui.OnModal([&](WindowImplBase& prompt) {
    EXPECT_TRUE(ui.Click(prompt, "Minimize"));
    EXPECT_TRUE(ui.Click(prompt, "OkButton"));
  });
  ClickClose();
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_TRUE(window->HiddenToTray);
  EXPECT_TRUE(ChangeSaved());
  // OK stores the picked option, with Minimize stored as 0, even without never-ask. Remind stays
  // 1, so the next close asks again.
  EXPECT_EQ(IniReadString(SetIni(), "CloseConfig", "CloseOption"), "0");
  EXPECT_EQ(IniReadString(SetIni(), "CloseConfig", "Remind"), "1");
  EXPECT_EQ(window->closePrompt, nullptr);
}

TEST_F(MainWindowTrayTest, OnlyThePromptHeldIsLetGoWhenAPromptSaysItClosed) {
  WriteCloseConfig(0, 1);
  Start();
  ui.OnModal([&](WindowImplBase& prompt) {
    // Neither a zero handle nor the main window's own handle is the held prompt, so both notices
    // must leave the prompt in place.
    for (const WPARAM stale : {WPARAM{0}, static_cast<WPARAM>(window->GetHWND())})
      window->PostMessage(WM_ClosePromptClosed, stale);
    loop.PumpPending();
    // The prompt is still held and its layer still shown, even after the stale notices were
    // pumped.
    EXPECT_EQ(window->closePrompt.get(), &prompt);
    EXPECT_TRUE(Control("tranWnd_setting")->IsVisible());
    EXPECT_TRUE(ui.Click(prompt, "CancelButton"));
  });
  ClickClose();
  // The real notice from the cancelled prompt lets it go.
  EXPECT_EQ(window->closePrompt, nullptr);
}

TEST_F(MainWindowTrayTest, ACloseSettingWithNeitherHalfUnchangedIsIgnored) {
  WriteCloseConfig(0, 1);
  Start();
  const auto before = ReadWholeFile(SetIni());
  // wParam 3 and lParam 4 lie outside the values these tests use (option 0 or 1, remind 0 or 1).
  // The message is dropped whole, so neither the file nor the window's fields change.
  window->SendMessage(WM_SetCloseConfig, 3, 4);
  EXPECT_EQ(ReadWholeFile(SetIni()), before);
  EXPECT_EQ(window->CloseOption, 0);
  EXPECT_EQ(window->Remind, 1);
}

TEST_F(MainWindowTrayTest, ADoubleClickBringsTheWindowBackWithTheLinkAsItIsNow) {
  StartWith(true, false);
  PutInTray();
  UnplugCable();
  loop.PumpPending();
  // The device change gets its settle time, so any box it would raise has had its chance while the
  // window was hidden.
  Advance(kDeviceChangeSettleTime);
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kNone) << "no box while in the tray";
  TrayNotify(WM_LBUTTONDBLCLK);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_FALSE(window->HiddenToTray);
  // Coming back shows the box for the link as it is now, which is no device.
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kNoDevice);
  ASSERT_NE(window->keptMessageBox.get(), nullptr);
  // The kept box must be the front window, with the main window right behind it.
  const auto order = WindowRegistry::WindowsInZOrder();
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], window->keptMessageBox.get()->GetHWND());
  EXPECT_EQ(order[1], window->GetHWND());
}

TEST_F(MainWindowTrayTest, ADoubleClickShowsTheProgressOfAWriteThatRanWhileAway) {
  StartWith(true, false);
  testing::TestWindow progress("Progress", "popApplyProgress.xml");
  ASSERT_NE(progress.Create(window->GetHWND(), kApplyProgressTitle, WS_POPUP, 0), kNoWindow);
  progress.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  // The progress window is left minimised with its ring and text hidden, which is the state the
  // double click must undo.
  for (const char* name : {"ring", "text_apply"}) progress.Find(name)->SetVisible(false);
  PutInTray();
  // tranWnd is made visible before coming back. With it shown, the double click restores the
  // progress window and its parts.
  Control("tranWnd")->SetVisible(true);
  TrayNotify(WM_LBUTTONDBLCLK);
  EXPECT_FALSE(progress.IsMinimized());
  EXPECT_TRUE(progress.IsWindowVisible());
  for (const char* name : {"ring", "text_apply"}) EXPECT_TRUE(progress.Find(name)->IsVisible()) << name;
}

TEST_F(MainWindowTrayTest, OtherMouseMessagesOnTheIconDoNothing) {
  Start();
  PutInTray();
  // Left presses and releases, a right press and moves neither show the window nor open a menu.
  for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_MOUSEMOVE}) TrayNotify(message);
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_TRUE(WindowsOfClass("MenuWnd").empty());
}

TEST_F(MainWindowTrayTest, TheTrayMenuOpensFiftyPixelsAboveTheCursorAndOnlyOnce) {
  Start();
  // The cursor position is set on the loop, and the menu opens relative to it.
  loop.SetCursorPos({300, 400});
  TrayNotify(WM_RBUTTONUP);
  // A second right release while the menu is open must not open another menu.
  TrayNotify(WM_RBUTTONUP);
  const auto menus = WindowsOfClass("MenuWnd");
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(window->trayMenu.get(), WindowRegistry::Lookup(menus[0]));
  const RECT shown = WindowRegistry::Lookup(menus[0])->GetWindowRect();
  EXPECT_EQ(shown.left, 300);
  // 400 - 50 = 350: the menu opens at the cursor's x, fifty pixels above it.
  EXPECT_EQ(shown.top, 350);
}

TEST_F(MainWindowTrayTest, TheTrayMenusItemsShowQuitOrDoNothing) {
  StartWith(true, false);
  PutInTray();

  // wire holds the exchanges with the simulated mouse. Its size is noted here, so the show below
  // can be seen to read the status.
  const size_t exchanges = wire.size();
  MenuCommand("");
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_FALSE(loop.QuitRequested());

  MenuCommand("show");
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_FALSE(window->HiddenToTray);
  {
    // wire is read under wireMutex, as other threads may add to it.
    std::lock_guard lock(wireMutex);
    EXPECT_GT(wire.size(), exchanges) << "the status was read";
  }
  // The loop is settled before the exit, so the status read has finished before the change is
  // made.
  ASSERT_TRUE(Settle());

  MakeUnsavedChange();
  MenuCommand("exit");
  EXPECT_TRUE(loop.QuitRequested());
  EXPECT_TRUE(ChangeSaved());
  // Exit saves the pending change and removes the tray icon as well as requesting the quit.
  EXPECT_FALSE(window->trayIcon.IsCreated());
}

TEST_F(MainWindowTrayTest, TheMenuItemOfTheSkinReachesTheIcon) {
  Start();
  EXPECT_TRUE(window->trayIcon.IsCreated());
  EXPECT_EQ(window->trayIcon.GetIconId(), kMainWindowIcon);
  EXPECT_EQ(window->trayIcon.GetTooltipText(), window->GetTitle());
  // The skin supplies the menu's items: the ids show and exit, each with its shown text.
  EXPECT_EQ(window->trayIcon.GetMenuItems(),
            (std::vector<TrayMenuItem>{{"show", "Show mousecfg"}, {"exit", "Quit"}}));
}

TEST_F(MainWindowTrayTest, TheDeviceStateBoxsCloseButtonPutsTheWindowInTheTray) {
  StartWith(true, false);
  // The change is made before the unplug, to see that the box's close button saves it.
  MakeUnsavedChange();
  UnplugCable();
  loop.PumpPending();
  Advance(kDeviceChangeSettleTime);
  // Unplugging with the window shown leaves a device-state box as the kept box once the settle
  // time has passed.
  CMsgWnd* box = window->keptMessageBox.get();
  ASSERT_NE(box, nullptr);
  const WindowRef<CMsgWnd> boxRef(box);
  // The box's close button closes the box and hides the window in the tray with a save, without
  // quitting.
  ASSERT_TRUE(ui.Click(*box, "closebtn"));
  EXPECT_EQ(boxRef.get(), nullptr);
  EXPECT_EQ(window->keptMessageBox.get(), nullptr);
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_TRUE(window->HiddenToTray);
  EXPECT_TRUE(ChangeSaved());
  EXPECT_FALSE(loop.QuitRequested());
}

TEST_F(MainWindowTrayTest, ASilentStartAtLogonStaysInTheTrayWhenTheMouseGoes) {
  // Both switches for opening at logon and hiding are on, and the silent argument is passed to
  // Start.
  WriteSet("AutomaticallyOpenEn", "1");
  WriteSet("AutomaticallyHideEn", "1");
  PlugCable();
  Start(kSilentArgument);
  ASSERT_TRUE(Settle());
  UnplugCable();
  loop.PumpPending();
  Advance(kDeviceChangeSettleTime);
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_TRUE(window->HiddenToTray);
  // Losing the mouse after a silent start raises no box and leaves the window in the tray.
  EXPECT_EQ(BoxKind(), DeviceMessageKind::kNone);
}

// Runs the tray tests with the simulated Bluetooth library as ble.
class MainWindowTrayBleTest : public MainWindowTrayTest {
 protected:
  MainWindowTrayBleTest() { ble = &simBle; }
  // The window is dropped here, while simBle and bleMouse, which belong to this class, still
  // exist. The base class would otherwise destroy the window after them.
  ~MainWindowTrayBleTest() override { window.reset(); }

  // Put in the tray while connected by Bluetooth alone, then brought back.
  void BringBack(const std::function<void()>& back) {
    Start();
    // Waits until the link is Bluetooth and connected, then until idle, so the test can check that
    // coming back keeps that link and raises no device-state box.
    ASSERT_TRUE(PumpUntil([&] { return window->Link().BleLinkActive == 1 && window->Connected; }));
    ASSERT_TRUE(PumpUntilIdle());
    PutInTray();
    back();
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_FALSE(window->HiddenToTray);
    EXPECT_TRUE(window->Connected);
    EXPECT_EQ(window->Link().BleLinkActive, 1);
    EXPECT_EQ(BoxKind(), DeviceMessageKind::kNone);
  }

  SimMouse bleMouse{""};
  SimBleLibrary simBle{bleMouse};
};

TEST_F(MainWindowTrayBleTest, OnBluetoothADoubleClickOnlyBringsTheWindowBack) {
  BringBack([&] { TrayNotify(WM_LBUTTONDBLCLK); });
}

TEST_F(MainWindowTrayBleTest, OnBluetoothShowOnlyBringsTheWindowBack) {
  BringBack([&] { MenuCommand("show"); });
}

}  // namespace
}  // namespace mousecfg
