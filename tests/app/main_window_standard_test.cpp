// The standard window messages of the main window, closing and hiding it, a show request from a
// later start, and a mouse plugged in while it runs.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/dui/dui_test_support.h"
#include "platform/dui/layouts.h"
#include "platform/dui/option.h"
#include "platform/dui/vertical_layout_ex.h"
#include "ui/main_window_messages.h"
#include "ui/message_box/msg_wnd.h"

namespace mousecfg {
namespace {

// A window with nothing but a class name, so a test can open an extra top-level window, owned by
// the main window or on its own, beside the main one.
class PlainWindow : public CWindowWnd {
 public:
  std::string GetWindowClassName() const override { return "PlainWnd"; }
};

class MainWindowStandardTest : public MainWindowTest {
 protected:
  fs::path ConfigFile() const { return DeviceFolder() / "Config/MouseConfig.json"; }
};

TEST_F(MainWindowStandardTest, MovingTheWindowCentresTheKeptBoxAndTheProgressWindow) {
  Start();
  CMsgWnd* box = CMsgWnd::Open(window->GetHWND(), {}, WS_POPUP, 0);
  ASSERT_NE(box, nullptr);
  // The box is made larger than the main window on purpose, so centring it gives negative offsets.
  box->MoveWindow(0, 0, 1001, 701);
  PlainWindow progress;
  ASSERT_NE(progress.Create(window->GetHWND(), "popApplyProgress", WS_POPUP, 0, 0, 0, 200, 101), kNoWindow);
  // The box is kept before the move, so the main window knows which box to re-centre when it
  // moves.
  window->KeepMessageBox(box);
  window->MoveWindow(100, 50, kMainWindowWidth, kMainWindowHeight);
  // Halves cut toward zero: (990 - 1001) / 2 is -5.
  EXPECT_EQ(box->GetWindowRect(), (RECT{95, 45, 95 + 1001, 45 + 701}));
  // Centred inside the moved window: left 100 + (990 - 200) / 2 = 495, top 50 + (690 - 101) / 2 =
  // 50 + 294 = 344, with the window 990 by 690 as these numbers and the box's imply.
  EXPECT_EQ(progress.GetWindowRect(), (RECT{495, 344, 695, 445}));
}

TEST_F(MainWindowStandardTest, AKeptBoxIsForgottenWhenItClosesAndReplacedByTheNext) {
  Start();
  CMsgWnd* first = CMsgWnd::Open(window->GetHWND(), {}, WS_POPUP, 0);
  ASSERT_NE(first, nullptr);
  window->KeepMessageBox(first);
  first->Close(0);
  // The close takes effect through posted messages, so the queue is pumped before checking that
  // the window let go of the box.
  loop.PumpPending();
  EXPECT_EQ(window->keptMessageBox.get(), nullptr);

  CMsgWnd* second = CMsgWnd::Open(window->GetHWND(), {}, WS_POPUP, 0);
  CMsgWnd* third = CMsgWnd::Open(window->GetHWND(), {}, WS_POPUP, 0);
  ASSERT_TRUE(second && third);
  // The test watches second through a WindowRef and expects get() to read null once the replaced
  // box is gone.
  WindowRef<CMsgWnd> secondRef(second);
  window->KeepMessageBox(second);
  // Keeping third while second is kept must close second, and that close again needs the pump
  // below.
  window->KeepMessageBox(third);
  loop.PumpPending();
  EXPECT_EQ(secondRef.get(), nullptr);
  EXPECT_EQ(window->keptMessageBox.get(), third);
  // The last kept box is closed and pumped away, so no box is left open when the fixture tears
  // down.
  third->Close(0);
  loop.PumpPending();
}

TEST_F(MainWindowStandardTest, EnterAndSpaceNeverReachTheControls) {
  Start();
  testing::NotifyLog clicks;
  window->GetPaintManager().AddNotifier(&clicks);
  Control("btn_set")->SetFocus();
  // Enter and Space are the keys a focused button takes as a click, and the main window must
  // swallow both.
  for (const UINT key : {VK_RETURN, VK_SPACE}) window->SendMessage(WM_KEYDOWN, key, 0);
  window->SendMessage(WM_KEYDOWN, 'A', 0);
  window->GetPaintManager().RemoveNotifier(&clicks);
  // The notifier log records entries as kind:name, so a click on the focused button would read
  // click:btn_set.
  EXPECT_EQ(std::count(clicks.entries.begin(), clicks.entries.end(), "click:btn_set"), 0);
}

// An edit takes its keys itself: Enter ends the entry there.
TEST_F(MainWindowStandardTest, EnterReachesAFocusedEdit) {
  StartWith(true, false);
  dynamic_cast<COptionUI*>(Control("nav_MouseAdv"))->Selected(true);  // the page of the edit
  testing::NotifyLog notes;
  window->GetPaintManager().AddNotifier(&notes);
  Control("Edit_Sleep_Time")->SetFocus();
  window->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  window->GetPaintManager().RemoveNotifier(&notes);
  // Exactly one return note means the key reached the edit once and was not passed on a second
  // time.
  EXPECT_EQ(std::count(notes.entries.begin(), notes.entries.end(), "return:Edit_Sleep_Time"), 1);
}

TEST_F(MainWindowStandardTest, MinimisingFlashesTheCaptionAndTheWheelTakesTheFocusAway) {
  Start();
  window->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_EQ(window->FlashCount(), 1);
  EXPECT_TRUE(window->IsMinimized());
  window->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  // Restoring does not flash again, so the count stays at the single flash from minimising.
  EXPECT_EQ(window->FlashCount(), 1);
  Control("btn_set")->SetFocus();
  window->SendMessage(WM_MOUSEWHEEL);
  // The wheel takes focus from the button focused above and gives it to TmpFocusButton.
  EXPECT_EQ(window->GetPaintManager().GetFocus(), Control("TmpFocusButton"));
}

TEST_F(MainWindowStandardTest, ClosingAndHidingSaveTheConfiguration) {
  struct Case {
    const char* name;
    std::function<void(COrvMainWnd&)> act;
    bool quits;
    bool visible;
    int hiddenToTray;
  };
  // Close requests a quit but leaves the window existing and visible. Hide keeps the loop running,
  // hides the window and sets HiddenToTray to 1.
  for (const Case& c : {Case{"close", [](COrvMainWnd& w) { w.SendMessage(WM_CLOSE); }, true, true, 0},
                        Case{"hide", [](COrvMainWnd& w) { w.HideToTray(); }, false, false, 1}}) {
    SCOPED_TRACE(c.name);
    // Each case gets a bench of its own, so the first case's quit request or hidden state cannot
    // carry into the second.
    MainWindowBench bench;
    bench.PlugCable();
    bench.Start();
    const fs::path file = bench.DeviceFolder() / "Config/MouseConfig.json";
    // The file is first overwritten with an empty object, so a 6 read back later can only come
    // from the save that closing or hiding made.
    ASSERT_TRUE(AtomicWriteFile(file, "{}\n"));
    bench.Record().dpiProfiles[0].cruseldpi = 6;
    c.act(*bench.window);
    EXPECT_EQ(bench.loop.QuitRequested(), c.quits);
    EXPECT_TRUE(bench.window->IsWindow());
    EXPECT_EQ(bench.window->IsWindowVisible(), c.visible);
    EXPECT_EQ(bench.window->HiddenToTray, c.hiddenToTray);
    MouseConfigRecord saved;
    // A fresh record loaded from the folder checks what is on disk, not what the window holds in
    // memory.
    saved.Load(bench.DeviceFolder());
    EXPECT_EQ(saved.dpiProfiles[0].cruseldpi, 6);
  }
}

TEST_F(MainWindowStandardTest, AShowRequestBringsTheHiddenWindowBack) {
  Start();
  window->HideToTray();
  ASSERT_FALSE(window->IsWindowVisible());
  PlainWindow other;
  // Another visible window is opened first, so coming to the front has something to get in front
  // of.
  ASSERT_NE(other.Create(kNoWindow, "other", WS_POPUP | WS_VISIBLE, 0), kNoWindow);
  window->ShowOnRequest();
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(window->HiddenToTray, 0);
  // The main window is in front once the windows it owns are set aside.
  EXPECT_EQ(FrontWindowBesidesOwnedBy(*window), window->GetHWND());
}

TEST_F(MainWindowStandardTest, TheSelectableContainerTagMakesASelectableCard) {
  Start();
  // The test owns the made control, so a unique_ptr holds it.
  std::unique_ptr<CControlUI> made(window->CreateControl("VerticalLayoutEx"));
  EXPECT_NE(dynamic_cast<CVerticalLayoutExUI*>(made.get()), nullptr);
  // The tag is matched with its case as written, so the lower-case spelling makes nothing.
  EXPECT_EQ(window->CreateControl("verticallayoutex"), nullptr);
  // A tag the window does not make itself, such as Button, gives null.
  EXPECT_EQ(window->CreateControl("Button"), nullptr);
}

TEST_F(MainWindowStandardTest, AMousePluggedInOpensItsRecord) {
  Start();
  // The catalogue's first record starts closed, because no cable was plugged before Start.
  ASSERT_EQ(window->Devices().Catalogue().Records[0].IsOpen, 0);
  notices.Plug(cable, kSampleVendor, kSampleCablePid, "MouseA Wired");
  // The record opens on the message loop after the plug notice, so the loop is pumped until the
  // flag turns to 1 instead of being checked at once.
  ASSERT_TRUE(PumpUntil([&] { return window->Devices().Catalogue().Records[0].IsOpen == 1; }));
  Advance(kDeviceChangeSettleTime);  // the active device is chosen again a second later
  EXPECT_TRUE(window->Devices().HasInputThread(0));
  // The loop is pumped until idle, so no work for the new device is still pending when the test
  // ends.
  ASSERT_TRUE(PumpUntilIdle());
}

}  // namespace
}  // namespace mousecfg
