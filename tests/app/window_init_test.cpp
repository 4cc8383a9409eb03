// What the main window's start-up leaves behind: the active device, visibility with "-silent",
// the start-at-logon entry, the skin option, the instance name and the start-up values read.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/dui/layouts.h"
#include "platform/dui/option.h"
#include "platform/dui/ui_driver.h"
#include "platform/sys/autostart.h"

namespace mousecfg {
namespace {

// Single-start tests use MainWindowTest's own bench; tests needing several starts build a fresh
// MainWindowBench for each case.
class WindowInitTest : public MainWindowTest {};

// The cable wins whenever it is plugged, at slot 0. The receiver alone gives slot 1 in dongle
// mode. With neither, the window stays in cable mode at slot 0 with nothing connected. The
// catalogue lists two records in each case.
TEST_F(WindowInitTest, TheActiveDeviceIsTheCableElseTheReceiver) {
  struct Case {
    const char* name;
    bool cable;
    bool receiver;
    int slot;
    int mode;
    int connected;
    int linkUp;
  };
  for (const Case& c : {Case{"none", false, false, 0, kCableConnection, 0, 0},
                        Case{"cable", true, false, 0, kCableConnection, 1, 1},
                        Case{"receiver", false, true, 1, kDongleConnection, 1, 1},  // as its status read says
                        Case{"both", true, true, 0, kCableConnection, 1, 1}}) {
    SCOPED_TRACE(c.name);
    MainWindowBench fresh;
    if (c.cable) fresh.PlugCable();
    if (c.receiver) fresh.PlugReceiver();
    fresh.Start();
    COrvMainWnd& window = *fresh.window;
    EXPECT_EQ(window.DeviceSlot, c.slot);
    EXPECT_EQ(window.ConnectionMode, c.mode);
    EXPECT_EQ(window.Connected, c.connected);
    EXPECT_EQ(window.Devices().Reports().WirelessLinkUp, c.linkUp);
    const auto& records = window.Devices().Catalogue().Records;
    ASSERT_EQ(records.size(), 2u);
    // Handles and the input thread are compared only when connected, since an empty slot 0 has no
    // open device to match.
    if (c.connected) {
      EXPECT_EQ(window.Link().HidWriteHandle, records[c.slot].HidWrite);
      EXPECT_EQ(window.Link().HidReadHandle, records[c.slot].HidRead);
      EXPECT_TRUE(window.Devices().HasInputThread(c.slot));
    }
    // The cable record's folder is the page's, whichever device is active.
    EXPECT_EQ(window.MousePage().config.deviceFolder, fresh.DeviceFolder());
    EXPECT_EQ(window.MousePage().config.record.KeyNum, 20);
  }
}

// The window goes to the tray only with the exact command line -silent and both
// AutomaticallyOpenEn and AutomaticallyHideEn at 1. -silent followed by another word, an empty
// line, or either key at 0 leaves it visible, and in each case HiddenToTray is the opposite of
// visibility.
TEST_F(WindowInitTest, ASilentStartAtLogonPutsTheWindowInTheTrayOnlyWhenBothStartKeysAreOn) {
  struct Case {
    const char* commandLine;
    const char* openAtLogon;
    const char* startHidden;
    bool visible;
  };
  for (const Case& c :
       {Case{"-silent", "1", "1", false}, Case{"-silent", "0", "1", true}, Case{"-silent", "1", "0", true},
        Case{"-silent x", "1", "1", true}, Case{"", "1", "1", true}}) {
    SCOPED_TRACE(std::string(c.commandLine) + " " + c.openAtLogon + c.startHidden);
    MainWindowBench fresh;
    fresh.WriteSet("AutomaticallyOpenEn", c.openAtLogon);
    fresh.WriteSet("AutomaticallyHideEn", c.startHidden);
    fresh.Start(c.commandLine);
    EXPECT_EQ(fresh.window->IsWindowVisible(), c.visible);
    EXPECT_EQ(fresh.window->HiddenToTray, !c.visible);
  }
}

// An entry pointing elsewhere is removed when AutomaticallyOpenEn is 0. With both keys at 1, the
// next start writes an entry whose Exec line quotes the program's path and adds -silent.
TEST_F(WindowInitTest, TheStartAtLogonEntryFollowsTheSettings) {
  ASSERT_EQ(WriteAutostartEntry("mousecfg", "/somewhere/else", false), 1);
  WriteSet("AutomaticallyOpenEn", "0");
  Start();
  EXPECT_FALSE(fs::exists(AutostartEntry()));
  // Ends the first window before the second Start on the same bench.
  window.reset();

  WriteSet("AutomaticallyOpenEn", "1");
  WriteSet("AutomaticallyHideEn", "1");
  Start();
  const auto entry = ReadWholeFile(AutostartEntry());
  ASSERT_TRUE(entry);
  EXPECT_NE(entry->find("\nExec=\"" + (Program() / "mousecfg").string() + "\" -silent\n"), std::string::npos)
      << *entry;
}

// Only res/res_white selects ChangeSkin. PreResPath2 is res/res_white in both cases, and the
// root's text is the configured path prefixed with ./.
TEST_F(WindowInitTest, TheWhiteSkinFolderSelectsTheSkinOption) {
  struct Case {
    const char* resPath;
    bool selected;
  };
  for (const Case& c : {Case{"res/res_white", true}, Case{"res/res_black", false}}) {
    SCOPED_TRACE(c.resPath);
    MainWindowBench fresh;
    ASSERT_TRUE(IniWriteString(StartupDescriptionPath(ProgramFolder(fresh.Program())), "Config", "ResPath",
                               c.resPath));
    fresh.Start();
    auto* option = dynamic_cast<COptionUI*>(fresh.Control("ChangeSkin"));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->IsSelected(), c.selected);
    EXPECT_EQ(fresh.window->PreResPath2, "res/res_white");
    EXPECT_EQ(fresh.root.Text(), std::string("./") + c.resPath);
  }
}

// An empty MutexName in the startup description falls back to mousecfg for both class name and
// title, and the registry finds the window under that class.
TEST_F(WindowInitTest, AnEmptyMutexNameNamesTheWindowClassMousecfg) {
  ASSERT_TRUE(IniWriteString(StartupDescriptionPath(ProgramFolder(Program())), "Init", "MutexName", ""));
  Start();
  EXPECT_EQ(window->GetWindowClassName(), "mousecfg");
  EXPECT_EQ(window->GetTitle(), "mousecfg");
  EXPECT_EQ(WindowRegistry::FindWindow("mousecfg", std::nullopt), window->GetHWND());
}

// OnlyOnePageVersion 1 shows ver_mousekeysel, hides btn_Null and selects opt_MouseKey_Mouse; 0
// leaves all three the other way.
TEST_F(WindowInitTest, APageThatAlwaysShowsTheKeyChooserOpensItAndHidesTheMousePageButton) {
  for (const char* version : {"0", "1"}) {
    SCOPED_TRACE(version);
    MainWindowBench fresh;
    fresh.PlugCable();
    ASSERT_TRUE(IniWriteString(fresh.SetIni(), "Set", "OnlyOnePageVersion", version));
    fresh.Start();
    const bool always = std::string_view(version) == "1";
    EXPECT_EQ(fresh.Control("ver_mousekeysel")->IsVisible(), always);
    EXPECT_EQ(fresh.Control("btn_Null")->IsOwnVisible(), !always);
    EXPECT_EQ(dynamic_cast<COptionUI*>(fresh.Control("opt_MouseKey_Mouse"))->IsSelected(), always)
        << "the chooser shows key 0's left button";
  }
}

// Start-up selects tab 0 and btn_Null, hides the red point, and takes CloseOption and Remind from
// CloseConfig and Language from Set. It sizes the window to the main window constants with a
// minimise box, and adoptDeviceProfile is 1.
TEST_F(WindowInitTest, StartUpShowsTheMousePageAndTakesTheSettings) {
  ASSERT_TRUE(IniWriteString(SetIni(), "CloseConfig", "CloseOption", "1"));
  ASSERT_TRUE(IniWriteString(SetIni(), "CloseConfig", "Remind", "0"));
  WriteSet("Language", "4");
  Start();
  EXPECT_EQ(dynamic_cast<CTabLayoutUI*>(Control("tab_main"))->GetCurSel(), 0);
  EXPECT_TRUE(dynamic_cast<COptionUI*>(Control("btn_Null"))->IsSelected());
  EXPECT_FALSE(Control("mainwnd_red_point")->IsVisible());
  EXPECT_EQ(window->CloseOption, 1);
  EXPECT_EQ(window->Remind, 0);
  EXPECT_EQ(window->LanguageId, 4);
  EXPECT_EQ(window->GetWindowRect().Width(), kMainWindowWidth);
  EXPECT_EQ(window->GetWindowRect().Height(), kMainWindowHeight);
  EXPECT_NE(window->GetStyle() & WS_MINIMIZEBOX, 0u);
  EXPECT_EQ(window->GetIcon(), kMainWindowIcon);
  EXPECT_EQ(Page().adoptDeviceProfile, 1);
}

// With the cable plugged, start-up shows no message box and links the page to the window and the
// black skin. Each key button shows the language's text when its caption is a text id, and the
// caption otherwise.
TEST_F(WindowInitTest, TheMousePageShowsTheSampleDevicesKeysAndTakesTheWindowsNotifications) {
  PlugCable();
  Start();
  EXPECT_TRUE(boxes.shown.empty()) << "every layout of the device page is read";
  EXPECT_EQ(Page().mainWindow, window.get());
  EXPECT_EQ(Page().skinRoot, "./res/res_black");
  // A caption that is also an id of the language's texts is shown as the language writes it.
  for (int n = 0; n < kMaxKeys; ++n) {
    const std::string& caption = Record().keyMaps[0].at(KeyButtonName(n)).text;
    EXPECT_EQ(Control(KeyButtonName(n))->GetText(), window->QueryControlText(caption, "").value_or(caption))
        << n;
  }
  // Pending work is pumped out first. Clicking Mark3 then makes key 3 current, selects its button
  // and shows the key chooser.
  ASSERT_TRUE(PumpUntilIdle());
  UiDriver ui(loop);
  ASSERT_TRUE(ui.Click(*window, "btn_MouseKey_Mark3"));
  EXPECT_EQ(Page().currentKey, 3);
  EXPECT_TRUE(dynamic_cast<COptionUI*>(Control(KeyButtonName(3)))->IsSelected());
  EXPECT_TRUE(Control("ver_mousekeysel")->IsOwnVisible());
}

}  // namespace
}  // namespace mousecfg
