// The message loop with drawn windows: waiting in SDL, waking from other threads, one picture per
// turn, close requests and windows disabled under a modal popup. Needs a display (xvfb-run).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/dui/label.h"
#include "platform/dui/window_impl_base.h"
#include "platform/dui/window_registry.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

constexpr UINT kPing = WM_USER + 9;

class LoggedWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "Logged"; }
  std::string GetSkinFile() const override { return "win.xml"; }
  // Logs every message and leaves `handled` false, so the default handling still runs; for
  // example, WM_CLOSE still destroys the window. kPing quits the loop with 3, the status the post
  // test expects from Run.
  LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
    messages.push_back(message);
    if (message == WM_CLOSE && closes) ++*closes;
    if (message == kPing) PostQuitMessage(3);
    handled = false;
    return 0;
  }
  int Count(UINT message) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
  }
  std::vector<UINT> messages;
  int* closes = nullptr;  // counted outside, since a close destroys the window
};

class DrawnLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips the test when there is no display. The skin file and resource path must exist before
    // any window is created from win.xml.
    SKIP_WITHOUT_DISPLAY();
    std::ofstream(dir / "win.xml") << R"(<Window size="200,100"><VerticalLayout bkcolor="#FF204060">
        <Label name="label" text="hello" textcolor="#FFFFFFFF"/></VerticalLayout></Window>)";
    CPaintManagerUI::SetResourcePath(dir.path());
    std::string error;
    ui = DrawnUi::Start(loop, &error);
    ASSERT_NE(ui, nullptr) << error;
  }
  void TearDown() override { ui.reset(); }

  void Show(LoggedWindow& window, WindowHandle owner = kNoWindow) {
    ASSERT_NE(window.Create(owner, "logged", WS_POPUP | WS_VISIBLE, 0), kNoWindow);
    loop.PumpPending();
  }
  // Runs the loop until done, or fails after a few seconds.
  void RunUntil(const std::function<bool()>& done) {
    // The watchdog gives the loop 500 × 10 ms, about 5 s. After that it posts quit 99, which ends
    // RunUntil early and makes the assertion below fail.
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
      for (int i = 0; i < 500 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!finished) loop.PostQuit(99);
    });
    loop.RunUntil(done);
    finished = true;
    // The watchdog captures locals by reference, so it is joined before they go out of scope.
    watchdog.join();
    ASSERT_FALSE(loop.QuitRequested()) << "the loop did not get there";
  }

  TempDir dir;
  MessageLoop loop;
  std::unique_ptr<DrawnUi> ui;
};

TEST_F(DrawnLoopTest, APostFromAnotherThreadWakesTheLoopWithoutPolling) {
  LoggedWindow window;
  Show(window);
  // The wake-up count is taken after Show has pumped the window's first events, so only the wait
  // is counted.
  const int wakeupsBefore = ui->Wakeups();
  const WindowHandle handle = window.GetHWND();
  std::thread poster([handle] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PostMessage(handle, kPing);
  });
  EXPECT_EQ(loop.Run(), 3);
  poster.join();
  // Waiting 300 ms took a few wake-ups (window events), not one per millisecond.
  EXPECT_LT(ui->Wakeups() - wakeupsBefore, 20);
}

TEST_F(DrawnLoopTest, InvalidationsOfOneTurnGiveOnePicture) {
  LoggedWindow window;
  Show(window);
  auto* label = dynamic_cast<CLabelUI*>(window.GetPaintManager().FindControl("label"));
  ASSERT_NE(label, nullptr);
  const int before = ui->Presents();
  // Ten invalidations in one turn must be drawn as a single present.
  for (int i = 0; i < 10; ++i) label->SetText("text " + std::to_string(i));
  loop.PumpPending();
  EXPECT_EQ(ui->Presents(), before + 1);
  loop.PumpPending();
  EXPECT_EQ(ui->Presents(), before + 1);  // nothing changed since
}

TEST_F(DrawnLoopTest, ACloseRequestBecomesWmCloseAndNoQuit) {
  auto window = std::make_unique<LoggedWindow>();  // WM_CLOSE's default handling destroys it
  Show(*window);
  const WindowHandle handle = window->GetHWND();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // Zero would mean the handle has no SDL window, and the close event would reach nothing.
  close.window.windowID = ui->SdlWindowId(handle);
  ASSERT_NE(close.window.windowID, 0u);
  int closes = 0;
  // The counter lives outside the window, because the close destroys the window.
  window->closes = &closes;
  ui->HandleEvent(close);
  RunUntil([&] { return !WindowRegistry::IsWindow(handle); });
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(loop.QuitRequested());
}

TEST_F(DrawnLoopTest, APressOnAWindowDisabledByAModalPopupRaisesThePopupInstead) {
  LoggedWindow owner;
  Show(owner);
  LoggedWindow popup;
  Show(popup, owner.GetHWND());
  owner.EnableWindow(false);
  // The disabled owner is raised above the popup, so the press itself must bring the popup back to
  // the top and give it the focus.
  owner.BringToTop();
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.windowID = ui->SdlWindowId(owner.GetHWND());
  press.button.x = press.button.y = 10;
  // Clears earlier messages so that only the press is counted.
  owner.messages.clear();
  ui->HandleEvent(press);
  loop.PumpPending();
  EXPECT_EQ(owner.Count(WM_LBUTTONDOWN), 0);
  EXPECT_EQ(WindowRegistry::WindowsInZOrder().front(), popup.GetHWND());
  EXPECT_EQ(loop.GetFocusWindow(), popup.GetHWND());
}

TEST_F(DrawnLoopTest, MouseInputBecomesWindowMessagesInClientCoordinates) {
  LoggedWindow window;
  Show(window);
  window.messages.clear();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = ui->SdlWindowId(window.GetHWND());
  motion.motion.x = 30;
  motion.motion.y = 40;
  ui->HandleEvent(motion);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = motion.motion.windowID;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 30;
  press.button.y = 40;
  ui->HandleEvent(press);
  loop.PumpPending();
  EXPECT_EQ(window.Count(WM_MOUSEMOVE), 1);
  EXPECT_EQ(window.Count(WM_RBUTTONDOWN), 1);
  const RECT frame = window.GetWindowRect();
  // The event carries client coordinates and the cursor is kept in screen coordinates: a frame at
  // left 100, top 20 puts the cursor at 130, 60.
  EXPECT_EQ(loop.GetCursorPos(), (POINT{frame.left + 30, frame.top + 40}));
}

}  // namespace
}  // namespace mousecfg
