// Playing a UI script: steps go on inside a modal window that a step opened, a modal window
// opened before the program is ready starts the script, and a missing control ends it.
#include "app/ui_script_runner.h"

#include <gtest/gtest.h>

#include "platform/dui/dui_test_support.h"

namespace mousecfg {
namespace {

using testing::TestWindow;

class UiScriptRunnerTest : public ::testing::Test {
 protected:
  UiScriptRunnerTest() {
    // The manual clock moves forward by itself, so the script's waits and the delayed posts are
    // reached on it; the tests read elapsed time from this clock.
    clock.SetAutoAdvance(true);
    skins.Write("main.xml", R"(<Window size="300,200"><VerticalLayout>
      <Button name="open_box" height="40"/><Edit name="note" height="30"/></VerticalLayout></Window>)");
    skins.Write("box.xml", R"(<Window size="200,100"><VerticalLayout>
      <Button name="confirm_btn" height="40"/></VerticalLayout></Window>)");
    // Clicking open_box runs the box modally and logs the box's result once its modal loop ends.
    main.onNotify = [this](TNotifyUI& msg) {
      if (msg.sType == "click" && msg.pSender->GetName() == "open_box") log.push_back(OpenBox());
    };
    main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
  }

  // The box closes with 1 when confirm_btn is clicked, so a normal run returns "box:1"; a modal
  // loop ended another way returns another code, as the quit in the missing-control test shows
  // with 0.
  std::string OpenBox() {
    auto box = std::make_unique<TestWindow>("BoxWnd", "box.xml");
    // The handler captures a reference to the box window, which lives until OpenBox returns.
    box->onNotify = [&box = *box](TNotifyUI& msg) {
      if (msg.sType == "click" && msg.pSender->GetName() == "confirm_btn") box.Close(1);
    };
    box->Create(main.GetHWND(), "box", WS_POPUP, 0);
    return "box:" + std::to_string(box->ShowModal());
  }

  UiScriptRunner& Runner(const std::string& text) {
    UiScript script = ParseUiScript(text);
    EXPECT_FALSE(script.error);
    // When the script finishes or fails, the runner's callback logs "close" and posts a quit so
    // that loop.Run returns.
    runner = std::make_unique<UiScriptRunner>(loop, "test.script", std::move(script.steps), [this] {
      log.push_back("close");
      loop.PostQuit(0);
    });
    return *runner;
  }

  ManualClock clock;
  MessageLoop loop{clock};
  testing::SkinFolder skins;
  TestWindow main{"MainWnd", "main.xml"};
  std::vector<std::string> log;
  std::unique_ptr<UiScriptRunner> runner;
};

// The click opens the box, and the steps after it run inside the box's modal loop: confirm_btn
// closes it with 1, note is clicked and typed into on the main window, and quit ends the script,
// so "box:1" is logged before "close".
TEST_F(UiScriptRunnerTest, StepsGoOnInsideTheModalWindowAStepOpened) {
  Runner("click open_box\nwait 50\nclick confirm_btn\nclick note\ntype hi\nquit\n").Start();
  loop.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"box:1", "close"}));
  EXPECT_EQ(main.Find("note")->GetText(), "hi");
  EXPECT_FALSE(runner->Failed());
  // The 50 ms wait is measured on the manual clock.
  EXPECT_GE(clock.Now(), Millis{50});
}

TEST_F(UiScriptRunnerTest, AModalWindowBeforeTheStartStartsTheScript) {
  // The runner is made but not started; opening a modal window starts it, so the script's click
  // closes the box with 1.
  Runner("click confirm_btn\n");
  EXPECT_EQ(OpenBox(), "box:1");
  runner->Start();  // the program's ready line comes later: nothing runs twice
  loop.PumpPending();
  // The log stays empty: the later Start clicks nothing again, and the end callback has not run.
  EXPECT_TRUE(log.empty());
}

// The second step fails, so the third one never runs; the error names the script and the failing
// step's line.
TEST_F(UiScriptRunnerTest, AMissingControlEndsTheScript) {
  Runner("click open_box\nclick nowhere\nclick confirm_btn\n").Start();
  ::testing::internal::CaptureStderr();
  loop.Run();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "mousecfg: script test.script line 2: no control \"nowhere\"\n");
  EXPECT_TRUE(runner->Failed());
  // The quit that follows ends the box's modal loop without an answer.
  EXPECT_EQ(log, (std::vector<std::string>{"close", "box:0"}));
}

TEST_F(UiScriptRunnerTest, AClickWaitsUpToTenSecondsForItsControlToBeShown) {
  constexpr UINT kShowButton = WM_APP + 7;
  // Posting kShowButton to the main window makes open_box visible; every other message is left
  // unhandled.
  main.onMessage = [this](UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = message == kShowButton;
    if (handled) main.Find("open_box")->SetVisible(true);
    return 0;
  };
  struct Case {
    int shownAfterMs;  // 0: never
    std::vector<std::string> log;
    std::string error;
  };
  for (const Case& c : {
           // Shown after 3 s, the click goes through; never shown, the click fails after the
           // ten-second limit with the hidden, covered or disabled reason.
           Case{3000, {"click", "close"}, ""},
           Case{0,
                {"close"},
                "mousecfg: script test.script line 1: cannot click \"open_box\" (hidden, covered or "
                "disabled)\n"},
       }) {
    SCOPED_TRACE(c.shownAfterMs);
    log.clear();
    main.onNotify = [this](TNotifyUI& msg) {
      if (msg.sType == "click") log.push_back("click");
    };
    // The button is hidden again each round, because the first case leaves it visible.
    main.Find("open_box")->SetVisible(false);
    const Millis start = clock.Now();
    // A zero delay means the show message is never posted.
    if (c.shownAfterMs) loop.PostDelayed(Millis{c.shownAfterMs}, main.GetHWND(), kShowButton, 0, 0);
    Runner("click open_box\nquit\n").Start();
    ::testing::internal::CaptureStderr();
    loop.Run();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error);
    EXPECT_EQ(log, c.log);
    // The time elapsed on the manual clock must be at least the delay and under one second beyond
    // it, or at least ten seconds when the button never shows.
    const Millis waited = clock.Now() - start;
    if (c.shownAfterMs) {
      EXPECT_GE(waited, Millis{c.shownAfterMs});
      EXPECT_LT(waited, Millis{c.shownAfterMs + 1000});
    } else {
      EXPECT_GE(waited, Millis{10000});
    }
  }
}

}  // namespace
}  // namespace mousecfg
