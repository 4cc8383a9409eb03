// Windows on the message loop: input order, message routing, modal loops, the registry, threads
// and timers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "dui_test_support.h"
#include "platform/dui/ui_driver.h"
#include "platform/time/clock.h"

namespace mousecfg {
namespace {

using testing::SkinFolder;
using testing::TestWindow;
using Log = std::vector<std::string>;

constexpr UINT kPing = WM_USER + 9;

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    skins.Write("main.xml", R"(<Window size="400,300" caption="0,0,0,30"><VerticalLayout name="root">
        <Label name="title" height="30"/><Edit name="edit" height="24" text="5"/>
        <Button name="ok" height="30"/><Option name="opt" height="30"/></VerticalLayout></Window>)");
    skins.Write("popup.xml", R"(<Window size="200,100"><VerticalLayout>
        <Button name="ok" height="30"/><Button name="cancel" height="30"/></VerticalLayout></Window>)");
  }

  // A popup that closes with 7 on "ok" and 2 on "cancel".
  static void CloseOnButtons(TestWindow& popup) {
    popup.onNotify = [&popup](TNotifyUI& msg) {
      if (msg.sType != "click") return;
      if (msg.pSender->GetName() == "ok") popup.Close(7);
      if (msg.pSender->GetName() == "cancel") popup.Close(IDCANCEL);
    };
  }

  ManualClock clock;
  MessageLoop loop{clock};
  SkinFolder skins;
  UiDriver ui{loop};
};

TEST_F(WindowTest, ThePressMovesTheFocusBeforeTheReleaseClicks) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  ASSERT_TRUE(ui.TypeText(main, "edit", "12"));
  ASSERT_TRUE(ui.Click(main, "ok"));
  EXPECT_EQ(main.Find("edit")->GetText(), "12");
  const Log& log = main.log.entries;
  const auto at = [&](const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) - log.begin();
  };
  EXPECT_EQ(std::count(log.begin(), log.end(), "textchanged:edit"), 2);
  EXPECT_LT(at("killfocus:edit"), at("click:ok"));
  EXPECT_LT(static_cast<size_t>(at("click:ok")), log.size());
}

TEST_F(WindowTest, AWindowThatNeverActivatesLeavesTheKeysWhereTheyWere) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  TestWindow toast("Toast", "popup.xml");
  toast.Create(kNoWindow, "", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
  toast.ShowWindow(true);
  toast.BringToTop();
  EXPECT_EQ(WindowRegistry::WindowsInZOrder().front(), toast.GetHWND());
  ASSERT_TRUE(ui.Click(toast, "ok"));
  EXPECT_EQ(toast.log.entries.back(), "click:ok");
  EXPECT_EQ(loop.GetFocusWindow(), main.GetHWND());
}

TEST_F(WindowTest, TheWindowSeesAMessageBeforeItsControls) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  bool claim = true;
  int seen = 0;
  main.onMessage = [&](UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = claim && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP);
    seen += handled;
    return 0;
  };
  ui.Click(main, "ok");
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(std::count(main.log.entries.begin(), main.log.entries.end(), "click:ok"), 0);
  claim = false;
  ui.Click(main, "ok");
  EXPECT_EQ(std::count(main.log.entries.begin(), main.log.entries.end(), "click:ok"), 1);
}

TEST_F(WindowTest, APressOnAWindowWithoutTheFocusActivatesItFirst) {
  TestWindow first("First", "main.xml");
  TestWindow second("Second", "main.xml");
  first.Create(kNoWindow, "first", WS_POPUP | WS_VISIBLE, 0);
  second.Create(kNoWindow, "second", WS_POPUP | WS_VISIBLE, 0);
  Log seen;
  for (TestWindow* window : {&first, &second}) {
    window->onMessage = [&seen, window](UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
      handled = false;
      if (message == WM_MOUSEACTIVATE) seen.push_back(window->GetWindowClassName() + " activate");
      if (message == WM_LBUTTONDOWN) seen.push_back(window->GetWindowClassName() + " press");
      return 0;
    };
  }
  ASSERT_TRUE(ui.Click(first, "ok"));
  ASSERT_TRUE(ui.Click(first, "ok"));  // has the focus now
  ASSERT_TRUE(ui.Click(second, "ok"));
  EXPECT_EQ(seen, (Log{"First activate", "First press", "First press", "Second activate", "Second press"}));
}

TEST_F(WindowTest, TheCaptionRectangleMakesTheDragArea) {
  struct Case {
    RECT caption;
    POINT pt;  // client point over the static root layout
    LRESULT expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 30}, {200, 10}, HTCAPTION},
      {{0, 0, 0, 30}, {200, 200}, HTCLIENT},
      {{0, 0, 0, -1}, {200, 299}, HTCAPTION},  // a bottom of -1 reaches the client's bottom
      {{0, 0, 20, -1}, {390, 200}, HTCLIENT},  // right of the caption
  };
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  main.MoveWindow(100, 50, 400, 300);
  for (const Case& c : cases) {
    main.GetPaintManager().SetCaptionRect(c.caption);
    const POINT screen = main.ClientToScreen(c.pt);
    EXPECT_EQ(main.SendMessage(WM_NCHITTEST, 0, MakePointParam(screen.x, screen.y)), c.expected)
        << c.caption.bottom << " at " << c.pt.x << "," << c.pt.y;
  }
}

TEST_F(WindowTest, WindowInitArrivesOnceAfterTheFirstShow) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP, 0);
  ui.Pump();
  EXPECT_TRUE(main.log.entries.empty());
  main.ShowWindow(true);
  ui.Pump();
  main.ShowWindow(false);
  main.ShowWindow(true);
  ui.Pump();
  EXPECT_EQ(main.log.entries, (Log{"windowinit:root"}));
  EXPECT_EQ(main.GetWindowRect(), (RECT{0, 0, 400, 300}));  // the skin's size
}

TEST_F(WindowTest, ShowModalReturnsTheCloseResultAndReleasesTheOwner) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  TestWindow popup("Popup", "popup.xml");
  popup.Create(main.GetHWND(), "popup", WS_POPUP, 0);
  CloseOnButtons(popup);
  bool ownerEnabledDuringModal = true;
  ui.OnModal([&](WindowImplBase& shown) {
    ownerEnabledDuringModal = main.IsWindowEnabled();
    EXPECT_FALSE(ui.Click(main, "ok"));  // the owner takes no input meanwhile
    EXPECT_TRUE(ui.Click(shown, "ok"));
  });
  EXPECT_EQ(popup.ShowModal(), 7u);
  EXPECT_FALSE(ownerEnabledDuringModal);
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_FALSE(popup.IsWindow());
  EXPECT_EQ(popup.finalMessages, 1);
  EXPECT_EQ(ui.ModalsShown(), (Log{"Popup|popup"}));
}

TEST_F(WindowTest, APopupObjectCreatedAgainAnswersEachTime) {
  struct Round {
    bool modal;
    const char* button;
    UINT expected;  // the modal result; for a modeless round only that the window is gone
  };
  const Round rounds[] = {
      {true, "ok", 7}, {false, "ok", 0}, {false, "cancel", 0}, {true, "cancel", IDCANCEL}};
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  TestWindow popup("Popup", "popup.xml");
  CloseOnButtons(popup);
  for (const Round& r : rounds) {
    popup.Create(main.GetHWND(), "popup", WS_POPUP, 0);
    if (r.modal) {
      ui.OnModal([&](WindowImplBase& shown) { EXPECT_TRUE(ui.Click(shown, r.button)); });
      EXPECT_EQ(popup.ShowModal(), r.expected) << r.button;
    } else {
      popup.ShowWindow(true);
      ui.Pump();
      // A window closed after an earlier modal run of the same object touches nothing of that run.
      EXPECT_TRUE(ui.Click(popup, r.button));
    }
    EXPECT_FALSE(popup.IsWindow()) << r.button;
  }
}

TEST_F(WindowTest, AModalLoopKeepsDispatchingAndAQuitEndsEveryLoop) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  bool popupAliveAtPing = false;
  TestWindow popup("Popup", "popup.xml");
  main.onMessage = [&](UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = message == kPing;
    if (handled) popupAliveAtPing = popup.IsWindow();
    return 0;
  };
  popup.Create(main.GetHWND(), "popup", WS_POPUP, 0);
  ui.OnModal([&](WindowImplBase&) {
    main.PostMessage(kPing);
    PostQuitMessage(3);
  });
  EXPECT_EQ(popup.ShowModal(), 0u);  // ended by the quit, not by a Close
  EXPECT_TRUE(popupAliveAtPing);
  EXPECT_EQ(loop.Run(), 3);  // the outer loop ends at once
}

TEST_F(WindowTest, AnAsynchronousNotificationComesAfterTheCurrentOne) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  main.onNotify = [&](TNotifyUI& msg) {
    if (msg.sType == "click") main.GetPaintManager().SendNotify(msg.pSender, "EditFoucs", 0, 0, true);
  };
  ui.Pump();
  main.log.entries.clear();
  ASSERT_TRUE(ui.Click(main, "ok"));
  EXPECT_EQ(main.log.entries, (Log{"mouseenter:ok", "setfocus:ok", "click:ok", "EditFoucs:ok"}));
}

TEST_F(WindowTest, InvokeRunsOnTheLoopThread) {
  std::thread::id ranOn;
  bool done = false;
  std::thread worker([&] {
    EXPECT_TRUE(loop.Invoke([&] { ranOn = std::this_thread::get_id(); }));
    loop.PostTask([&] { done = true; });
  });
  loop.RunUntil([&] { return done; });
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(WindowTest, CloseGoesThroughWmClose) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  std::vector<WPARAM> closes;
  bool keepOpen = true;
  main.onMessage = [&](UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
    if (message == WM_CLOSE) closes.push_back(wParam);
    handled = message == WM_CLOSE && keepOpen;
    return 0;
  };
  main.Close(5);
  ui.Pump();
  EXPECT_TRUE(main.IsWindow());
  keepOpen = false;
  main.Close(6);
  ui.Pump();
  EXPECT_FALSE(main.IsWindow());
  EXPECT_EQ(closes, (std::vector<WPARAM>{5, 6}));
}

class SelfDeletingWindow : public TestWindow {
 public:
  using TestWindow::TestWindow;
  void OnFinalMessage(WindowHandle handle) override {
    TestWindow::OnFinalMessage(handle);
    delete this;
  }
};

TEST_F(WindowTest, WindowsAreFoundByClassAndTitleAndWeakReferencesSeeThemGo) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP, 0);
  auto* popup = new SelfDeletingWindow("Popup", "popup.xml");
  popup->Create(main.GetHWND(), "MacroMotifyWnd", WS_POPUP | WS_VISIBLE, 0);
  WindowRef<SelfDeletingWindow> ref(popup);
  EXPECT_EQ(WindowRegistry::FindWindow(std::nullopt, "MacroMotifyWnd"), popup->GetHWND());
  EXPECT_EQ(WindowRegistry::FindWindow("Main", std::nullopt), main.GetHWND());
  EXPECT_EQ(WindowRegistry::FindWindow("Main", "MacroMotifyWnd"), kNoWindow);
  ASSERT_TRUE(ui.Click(*popup, "ok"));  // the base click handler: nothing named closebtn, stays
  EXPECT_TRUE(ref);
  popup->Close();
  ui.Pump();
  EXPECT_FALSE(ref);
  EXPECT_EQ(WindowRegistry::FindWindow(std::nullopt, "MacroMotifyWnd"), kNoWindow);
}

TEST_F(WindowTest, RaisingAWindowRaisesTheShownWindowsItOwnsAboveItInTheirOrder) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  TestWindow lower("Lower", "popup.xml"), upper("Upper", "popup.xml"), hidden("Hidden", "popup.xml");
  TestWindow nested("Nested", "popup.xml"), other("Other", "popup.xml");
  lower.Create(main.GetHWND(), "lower", WS_POPUP | WS_VISIBLE, 0);
  upper.Create(main.GetHWND(), "upper", WS_POPUP | WS_VISIBLE, 0);
  nested.Create(upper.GetHWND(), "nested", WS_POPUP | WS_VISIBLE, 0);
  hidden.Create(main.GetHWND(), "hidden", WS_POPUP, 0);
  other.Create(kNoWindow, "other", WS_POPUP | WS_VISIBLE, 0);
  for (const bool topMost : {false, true}) {
    SCOPED_TRACE(topMost);
    other.BringToTop();
    if (topMost) {
      main.SetTopMost(true);
      main.SetTopMost(false);
    } else {
      main.BringToTop();
    }
    const std::vector<WindowHandle> order = WindowRegistry::WindowsInZOrder();
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<WindowHandle>(order.begin(), order.begin() + 5),
              (std::vector<WindowHandle>{nested.GetHWND(), upper.GetHWND(), lower.GetHWND(), main.GetHWND(),
                                         other.GetHWND()}));
  }
}

TEST_F(WindowTest, DestroyingTheOwnerDestroysOwnedWindows) {
  auto* main = new TestWindow("Main", "main.xml");
  main->Create(kNoWindow, "main", WS_POPUP, 0);
  auto* popup = new SelfDeletingWindow("Popup", "popup.xml");
  popup->Create(main->GetHWND(), "popup", WS_POPUP, 0);
  WindowRef<SelfDeletingWindow> ref(popup);
  main->DestroyWindow();
  EXPECT_FALSE(ref);
  delete main;
}

TEST_F(WindowTest, ASendFromAnotherThreadWaitsUntilHandled) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP, 0);
  std::thread::id handledOn;
  std::atomic<bool> handled{false};
  main.onMessage = [&](UINT message, WPARAM wParam, LPARAM, bool& claimed) -> LRESULT {
    claimed = message == kPing;
    if (!claimed) return 0;
    handledOn = std::this_thread::get_id();
    handled = true;
    return static_cast<LRESULT>(wParam * 2);
  };
  LRESULT result = 0;
  bool handledWhenReturned = false;
  bool done = false;
  std::thread worker([&] {
    result = SendMessage(main.GetHWND(), kPing, 21, 0, std::string("payload"));
    handledWhenReturned = handled;
    loop.PostTask([&] { done = true; });
  });
  loop.RunUntil([&] { return done; });
  worker.join();
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(handledWhenReturned);
  EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST_F(WindowTest, ASendFromAnotherThreadIsHandledInsideAModalLoop) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  TestWindow popup("Popup", "popup.xml");
  popup.Create(main.GetHWND(), "popup", WS_POPUP, 0);
  std::string received;
  main.onMessage = [&](UINT message, WPARAM, LPARAM, bool& claimed) -> LRESULT {
    claimed = message == kPing;
    if (claimed) {
      received = *main.MessagePayload<std::string>();
      popup.Close(4);
    }
    return 1;
  };
  std::thread worker;
  LRESULT result = 0;
  ui.OnModal([&](WindowImplBase&) {
    worker =
        std::thread([&] { result = SendMessage(main.GetHWND(), kPing, 0, 0, std::string("battery 80")); });
  });
  EXPECT_EQ(popup.ShowModal(), 4u);
  worker.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(received, "battery 80");
}

TEST_F(WindowTest, OnceStoppingASendFromAnotherThreadReturnsAtOnce) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP, 0);
  loop.Stop();
  LRESULT result = -1;
  bool invoked = true;
  std::thread worker([&] {
    result = SendMessage(main.GetHWND(), kPing);
    invoked = loop.Invoke([] {});
  });
  worker.join();
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(invoked);
}

TEST_F(WindowTest, TimersAndDelayedPostsRunOnTheClock) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP, 0);
  std::vector<std::string> seen;
  main.onMessage = [&](UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
    if (message == WM_TIMER) seen.push_back("timer" + std::to_string(wParam));
    if (message == kPing) seen.push_back("ping");
    handled = message == WM_TIMER || message == kPing;
    return 0;
  };
  main.SetTimer(2, 20000);
  loop.PostDelayed(Millis{1000}, main.GetHWND(), kPing, 0, 0);
  struct Step {
    int advance;
    Log expected;
  };
  const Step steps[] = {{999, {}},
                        {1, {"ping"}},
                        {18999, {"ping"}},
                        {1, {"ping", "timer2"}},
                        {60000, {"ping", "timer2", "timer2"}}};  // one tick, not three, after a long stall
  for (const Step& step : steps) {
    clock.Advance(Millis{step.advance});
    ui.Pump();
    EXPECT_EQ(seen, step.expected) << "after " << step.advance;
  }
  main.KillTimer(2);
  clock.Advance(Millis{20000});
  ui.Pump();
  EXPECT_EQ(seen.size(), 3u);
}

// The bench's figure of how long the UI thread is held: the clock is read only while it is asked for.
TEST_F(WindowTest, TheLongestDispatchIsMeasuredOnlyWhenAskedAndTakenAfresh) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP, 0);
  main.onMessage = [&](UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
    if (message == kPing) clock.Advance(Millis{static_cast<int>(wParam)});
    handled = message == kPing;
    return 0;
  };
  const auto handle = [&](int ms) {
    loop.Post(main.GetHWND(), kPing, static_cast<WPARAM>(ms), 0);
    ui.Pump();
  };
  handle(40);
  EXPECT_EQ(loop.TakeLongestDispatch().ms, 0) << "not measured unless asked";

  loop.MeasureDispatches(true);
  handle(5);
  handle(30);
  handle(10);
  const MessageLoop::LongestDispatch longest = loop.TakeLongestDispatch();
  EXPECT_EQ(longest.ms, 30);
  EXPECT_EQ(longest.message, kPing);
  EXPECT_EQ(longest.window, main.GetHWND());
  handle(7);
  EXPECT_EQ(loop.TakeLongestDispatch().ms, 7) << "a take starts afresh";
}

TEST_F(WindowTest, RunWaitsOnTheClockForTheNextTimer) {
  TestWindow main("Main", "main.xml");
  main.Create(kNoWindow, "main", WS_POPUP, 0);
  std::atomic<int> ticks{0};
  main.onMessage = [&](UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = message == WM_TIMER;
    if (handled && ++ticks == 2) PostQuitMessage(0);
    return 0;
  };
  main.SetTimer(1, 2000);
  std::thread advancer([&] {
    for (int i = 0; i < 2; ++i) {
      // Once tick i is handled and the loop waits on the clock for the next one.
      while (ticks != i || clock.Sleepers() < 1) std::this_thread::yield();
      clock.Advance(Millis{2000});
    }
  });
  EXPECT_EQ(loop.Run(), 0);
  advancer.join();
  EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace mousecfg
