// The close prompt with the shipped skin: what it shows for the stored choice, and exactly what
// its owner hears for each way of answering or closing it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dui/paint_manager.h"
#include "platform/dui/ui_driver.h"
#include "platform/dui/window_registry.h"
#include "platform/time/clock.h"
#include "ui/close_prompt/close_wnd.h"
#include "ui/main_window_messages.h"

namespace mousecfg {
namespace {

// One message the owner got from the prompt. wParam is kept as a signed LPARAM so the -1 the
// prompt sends prints and compares as -1. The defaulted == lets whole vectors be compared with
// EXPECT_EQ, and << makes a failure readable.
struct Heard {
  UINT message;
  LPARAM wParam;
  LPARAM lParam;
  bool promptThere;  // the prompt's window still existed as the message arrived
  bool operator==(const Heard&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Heard& h) {
    // Prints the message as its offset from WM_USER, and marks it " sent" when the prompt still
    // existed and " posted" when it was already gone.
    return out << "WM_USER+" << h.message - WM_USER << "(" << h.wParam << ", " << h.lParam << ")"
               << (h.promptThere ? " sent" : " posted");
  }
};

// An owner that records the prompt's messages.
class RecordingOwner : public CWindowWnd {
 public:
  std::string GetWindowClassName() const override { return "Owner"; }
  std::vector<Heard> heard;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only the prompt's three messages are recorded. Every message, recorded or not, still goes on
    // to the base class so the owner window behaves normally.
    if (message == WM_SetCloseConfig || message == WM_CloseConfirmed || message == WM_ClosePromptClosed)
      heard.push_back({message, static_cast<LPARAM>(wParam), lParam,
                       WindowRegistry::FindWindow("CloseWnd", std::nullopt) != kNoWindow});
    return CWindowWnd::HandleMessage(message, wParam, lParam);
  }
};

class ClosePromptTest : public ::testing::Test {
 protected:
  ClosePromptTest() {
    // Point the paint manager at the shipped black skin before any window is created, so the
    // prompt builds from the real layout.
    CPaintManagerUI::SetResourcePath(std::string(MOUSECFG_SOURCE_RES) + "/res_black");
    // The owner has to exist before any prompt, because every prompt is created with the owner's
    // window handle.
    owner.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0, 100, 100, 990, 690);
  }

  // Opens a prompt for the stored choice as the main window does and runs it until it closes;
  // act answers it.
  void Run(int closeOption, int remind, std::function<void(WindowImplBase&)> act) {
    // Clear before each run so a case's expectations only cover the messages of that run.
    owner.heard.clear();
    // A new prompt for each run. The old one is released here, and the last one stays alive after
    // Run so tests can read its handle and IsWindow.
    prompt = std::make_unique<CCloseWnd>();
    prompt->SetCloseOption(closeOption);
    prompt->SetRemind(remind);
    // An ASSERT here returns from Run only, and the caller then checks a vector that is still
    // empty.
    ASSERT_NE(prompt->Create(owner.GetHWND(), kClosePromptTitle, WS_POPUP | WS_VISIBLE, 0), kNoWindow);
    prompt->CenterWindow();
    // The driver keeps act and runs it on the next modal window. That is this prompt, once
    // ShowModal enters its loop.
    ui.OnModal(std::move(act));
    prompt->ShowModal();
    // Posted messages, such as the close notice, are delivered only by this pump after the modal
    // loop has returned.
    loop.PumpPending();
  }
  // Assumes the named control exists and is an option control. A wrong name or type dereferences
  // null.
  bool Selected(WindowImplBase& window, std::string_view name) {
    return dynamic_cast<COptionUI*>(window.GetPaintManager().FindControl(name))->IsSelected();
  }
  // Posted: it arrives once the prompt is gone.
  Heard Closed() const { return {WM_ClosePromptClosed, static_cast<LPARAM>(prompt->GetHWND()), 0, false}; }

  // Declaration order sets construction order: the loop needs the clock, and the driver needs the
  // loop.
  ManualClock clock;
  MessageLoop loop{clock};
  UiDriver ui{loop};
  RecordingOwner owner;
  std::unique_ptr<CCloseWnd> prompt;
};

TEST_F(ClosePromptTest, ItOpensWithTheStoredChoiceAndRemindFlag) {
  struct Case {
    int closeOption;
    int remind;
    bool exitSelected;
    bool boxChecked;
  };
  // closeOption 1 selects Exit and 0 selects Minimize. Remind 0 checks the box: for {0, 0}
  // Minimize and the box are selected, for {0, 1} nothing but Minimize.
  for (const Case& c : {Case{1, 1, true, false}, Case{0, 0, false, true}, Case{0, 1, false, false}}) {
    SCOPED_TRACE(std::to_string(c.closeOption) + "/" + std::to_string(c.remind));
    // Created without ShowModal, so the test reads the controls directly and destroys the window
    // itself at the end of each case.
    CCloseWnd shown;
    shown.SetCloseOption(c.closeOption);
    shown.SetRemind(c.remind);
    ASSERT_NE(shown.Create(owner.GetHWND(), kClosePromptTitle, WS_POPUP | WS_VISIBLE, 0), kNoWindow);
    loop.PumpPending();  // the first paint sends "windowinit"
    EXPECT_EQ(Selected(shown, "Exit"), c.exitSelected);
    EXPECT_EQ(Selected(shown, "Minimize"), !c.exitSelected);
    EXPECT_EQ(Selected(shown, "NotRemindAgain"), c.boxChecked);
    EXPECT_EQ(shown.GetWindowClassName(), "CloseWnd");
    shown.DestroyWindow();
  }
}

TEST_F(ClosePromptTest, ConfirmingSendsTheChoiceTheRemindFlagAndTheConfirmationInOrder) {
  struct Case {
    const char* what;
    int closeOption;
    std::vector<const char*> clicks;  // before "OkButton"
    int choice;
    int remind;
  };
  // Worked example: stored 0 (minimise), clicking Exit and then the box gives choice 1 and remind
  // 0. Checking the box twice leaves remind at 1.
  const Case cases[] = {
      {"exit, never ask again", 0, {"Exit", "NotRemindAgain"}, 1, 0},
      {"the box checked and unchecked again", 0, {"NotRemindAgain", "NotRemindAgain"}, 0, 1},
      {"back to minimise", 1, {"Exit", "Minimize"}, 0, 1},
      {"as stored", 1, {}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.closeOption, 1, [&](WindowImplBase& shown) {
      for (const char* name : c.clicks) EXPECT_TRUE(ui.Click(shown, name)) << name;
      EXPECT_TRUE(ui.Click(shown, "OkButton"));
    });
    // The expected order: the choice with -1 in lParam, then the remind flag with -1 in wParam,
    // then the confirmation, all while the prompt exists, and last the posted close notice.
    const std::vector<Heard> heard = {{WM_SetCloseConfig, c.choice, -1, true},
                                      {WM_SetCloseConfig, -1, c.remind, true},
                                      {WM_CloseConfirmed, 0, 0, true},
                                      Closed()};
    EXPECT_EQ(owner.heard, heard);
    // Confirming destroys the prompt's window.
    EXPECT_FALSE(prompt->IsWindow());
  }
}

TEST_F(ClosePromptTest, EveryOtherWayOfClosingOnlyTellsThatThePromptClosed) {
  struct Case {
    const char* what;
    std::function<void(UiDriver&, WindowImplBase&)> close;
  };
  // Exit is clicked before Cancel to show that a changed choice is still not sent.
  const Case cases[] = {
      {"CancelButton after a change",
       [](UiDriver& ui, WindowImplBase& shown) {
         EXPECT_TRUE(ui.Click(shown, "Exit"));
         EXPECT_TRUE(ui.Click(shown, "CancelButton"));
       }},
      {"btn_close", [](UiDriver& ui, WindowImplBase& shown) { EXPECT_TRUE(ui.Click(shown, "btn_close")); }},
      {"WM_CLOSE from outside", [](UiDriver&, WindowImplBase& shown) { shown.PostMessage(WM_CLOSE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(0, 1, [&](WindowImplBase& shown) { c.close(ui, shown); });
    // Only the posted close notice arrives: no choice, no remind flag, no confirmation.
    EXPECT_EQ(owner.heard, std::vector<Heard>{Closed()});
  }
}

}  // namespace
}  // namespace mousecfg
