// The skinned message box: its texts, what each button answers, the device-state box that only tells
// its owner when closed, boxes that end the program, the modeless box, and the program's
// MessageBoxes with its fallback when a skin cannot be built.
#include "ui/message_box/message_box.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/dui/dui_test_support.h"
#include "platform/dui/ui_driver.h"
#include "platform/dui/window_registry.h"
#include "platform/time/clock.h"
#include "ui/main_window_messages.h"
#include "ui/message_box/skinned_message_boxes.h"

namespace mousecfg {
namespace {

using testing::TestWindow;

// A box skin whose own texts name the file they come from.
std::string BoxSkin(const std::string& file, const std::string& confirmName = "confirm_btn") {
  // Title and text labels carry the file name, so a test can tell which skin file was loaded. The
  // confirm button's name can be changed, and the wireless label starts hidden.
  return R"(<Window size="240,120"><VerticalLayout>
      <HorizontalLayout height="30"><Label name="MessageTitle" text=")" +
         file + R"( title"/><Button name="closebtn" width="30"/></HorizontalLayout>
      <Label name="MessageText" height="40" text=")" +
         file + R"( text"/>
      <Label name="MessageTextNoDevice" height="20" text="no device"/>
      <Label name="MessageTextWirelessUnconnect" height="20" text="not connected" visible="false"/>
      <HorizontalLayout height="30"><Button name=")" +
         confirmName + R"(" text="OK"/><Button name="cancel_btn" text="Cancel"/></HorizontalLayout>
      </VerticalLayout></Window>)";
}

// Assumes the control exists, since a null result is dereferenced.
std::string TextOf(WindowImplBase& window, std::string_view control) {
  return window.GetPaintManager().FindControl(control)->GetText();
}

class MessageBoxTest : public ::testing::Test {
 protected:
  MessageBoxTest() {
    // Every box skin gets its own file, plus a main window skin for the owner.
    for (const char* file : {"msg.xml", "msg2.xml", "msg3.xml"}) skins.Write(file, BoxSkin(file));
    skins.Write("main.xml", R"(<Window size="400,300"><VerticalLayout name="root"/></Window>)");
    owner.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
    owner.MoveWindow(100, 100, 400, 300);
    // Records each WM_MessageBoxClosed as a (wParam, lParam) pair. handled stays false so default
    // handling still runs.
    owner.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, bool& handled) -> LRESULT {
      if (message == WM_MessageBoxClosed) closedNotices.push_back({wParam, static_cast<WPARAM>(lParam)});
      handled = false;
      return 0;
    };
  }

  // Clicks a button of the next modal box.
  void AnswerWith(const std::string& button) {
    // button is captured by value because the click runs later, once the next modal box opens.
    ui.OnModal([this, button](WindowImplBase& box) { EXPECT_TRUE(ui.Click(box, button)) << button; });
  }

  ManualClock clock;
  MessageLoop loop{clock};
  testing::SkinFolder skins;
  UiDriver ui{loop};
  TestWindow owner{"Main", "main.xml"};
  // Each entry is the (wParam, lParam) pair of one close notice the owner received.
  std::vector<std::pair<WPARAM, WPARAM>> closedNotices;
};

TEST_F(MessageBoxTest, AModalBoxShowsTheGivenTextsOverItsOwnerAndKeepsTheSkinsForEmptyOnes) {
  std::map<std::string, std::string> texts;
  ui.OnModal([&](WindowImplBase& box) {
    for (const char* name : {"MessageTitle", "MessageText", "confirm_btn", "cancel_btn"})
      texts[name] = TextOf(box, name);
    EXPECT_EQ(box.GetWindowClassName(), "MsgWnd");
    EXPECT_EQ(box.GetTitle(), "msgwnd");
    EXPECT_EQ(box.GetOwner(), owner.GetHWND());
    EXPECT_EQ(box.GetStyle(), WS_POPUP | WS_CLIPCHILDREN);
    EXPECT_EQ(box.GetExStyle(), WS_EX_TOOLWINDOW);
    // Centred on the owner: the owner at 100,100 is 400x300, so its centre is (300,250). The
    // 240x120 box then starts at 300-120=180 and 250-60=190.
    EXPECT_EQ(box.GetWindowRect(), (RECT{180, 190, 420, 310}));
    ui.Click(box, "confirm_btn");
  });
  // The empty cancel text keeps the skin's "Cancel", and confirming returns 1.
  EXPECT_EQ(ShowMessageBox(&owner, "Title", "Text", MessageBoxSkin::Msg2, "Yes", ""), 1u);
  EXPECT_EQ(texts, (std::map<std::string, std::string>{{"MessageTitle", "Title"},
                                                       {"MessageText", "Text"},
                                                       {"confirm_btn", "Yes"},
                                                       {"cancel_btn", "Cancel"}}));
}

TEST_F(MessageBoxTest, ConfirmAnswersOneAndCancelOrCloseAnswerZero) {
  struct Case {
    MessageBoxSkin skin;
    std::string skinTitle;
    std::string button;
    UINT result;
  };
  // The out-of-range skin value 7 falls back to msg2.xml.
  const Case cases[] = {
      {MessageBoxSkin::Msg2, "msg2.xml title", "confirm_btn", 1},
      {MessageBoxSkin::Msg2, "msg2.xml title", "cancel_btn", 0},
      {MessageBoxSkin::Msg2, "msg2.xml title", "closebtn", 0},
      {MessageBoxSkin::Msg, "msg.xml title", "confirm_btn", 1},
      {MessageBoxSkin::Msg, "msg.xml title", "cancel_btn", 0},
      {MessageBoxSkin::Msg, "msg.xml title", "closebtn", 0},
      {static_cast<MessageBoxSkin>(7), "msg2.xml title", "confirm_btn", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skinTitle + " " + c.button);
    std::string title;
    ui.OnModal([&](WindowImplBase& box) {
      title = TextOf(box, "MessageTitle");
      ui.Click(box, c.button);
    });
    EXPECT_EQ(ShowMessageBox(&owner, "", "Text", c.skin, "", ""), c.result);
    EXPECT_EQ(title, c.skinTitle);
    // Whichever button answers, no MsgWnd is left afterwards.
    EXPECT_EQ(WindowRegistry::FindWindow("MsgWnd", std::nullopt), kNoWindow);
  }
  // None of these boxes asks the program to quit.
  EXPECT_FALSE(loop.QuitRequested());
}

TEST_F(MessageBoxTest, AConfirmButtonNamedInCapitalsStillConfirms) {
  // Overwrites msg2.xml so its confirm button is named in capitals.
  skins.Write("msg2.xml", BoxSkin("msg2.xml", "CONFIRM_BTN"));
  AnswerWith("CONFIRM_BTN");
  EXPECT_EQ(ShowMessageBox(&owner, "Title", "Text", MessageBoxSkin::Msg2, "", ""), 1u);
}

TEST_F(MessageBoxTest, ADeviceStateBoxShowsTheTextOfItsKindAndOnlyTellsItsOwnerWhenClosed) {
  struct Case {
    DeviceMessageKind kind;
    bool noDeviceShown;
    std::string noDeviceText;
    std::string unconnectedText;
  };
  // kNoDevice puts the text into the no-device label, kWirelessUnconnected shows and fills the
  // other label, and kNone shows the no-device label but leaves both skin texts.
  const Case cases[] = {
      {DeviceMessageKind::kNoDevice, true, "Plug it in", "not connected"},
      {DeviceMessageKind::kWirelessUnconnected, false, "no device", "Plug it in"},
      {DeviceMessageKind::kNone, true, "no device", "not connected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    closedNotices.clear();
    CMsgWnd* box =
        CMsgWnd::Open(owner.GetHWND(), {.skin = MessageBoxSkin::Msg3, .kind = c.kind}, WS_POPUP, 0);
    ASSERT_TRUE(box);
    // kept turns false once the window is destroyed, as the checks below show.
    const WindowRef<CMsgWnd> kept(box);
    box->SetMessageText("Plug it in");
    box->ShowWindow();
    CPaintManagerUI& pm = box->GetPaintManager();
    EXPECT_EQ(pm.FindControl("MessageTextNoDevice")->IsVisible(), c.noDeviceShown);
    EXPECT_EQ(pm.FindControl("MessageTextWirelessUnconnect")->IsVisible(), !c.noDeviceShown);
    EXPECT_EQ(TextOf(*box, "MessageTextNoDevice"), c.noDeviceText);
    EXPECT_EQ(TextOf(*box, "MessageTextWirelessUnconnect"), c.unconnectedText);

    // Closing only sends the owner one notice of (0, 0). The window stays until the owner closes
    // it.
    ASSERT_TRUE(ui.Click(*box, "closebtn"));
    EXPECT_TRUE(kept);
    EXPECT_EQ(closedNotices, (std::vector<std::pair<WPARAM, WPARAM>>{{0, 0}}));
    kept->Close(0);  // as the owner does
    // Pumping carries out the destruction that Close started.
    ui.Pump();
    EXPECT_FALSE(kept);
  }
}

TEST_F(MessageBoxTest, ConfirmingANoDeviceBoxOrOneThatQuitsEndsTheProgramOnceTheBoxIsGone) {
  const CMsgWnd::Setup setups[] = {
      {.skin = MessageBoxSkin::Msg3, .kind = DeviceMessageKind::kNoDevice},
      {.skin = MessageBoxSkin::Msg2, .quitOnConfirm = true},
  };
  for (const CMsgWnd::Setup& setup : setups) {
    SCOPED_TRACE(static_cast<int>(setup.skin));
    // A fresh loop, so a quit requested in one case does not leak into the next or into the
    // fixture's loop.
    MessageLoop programLoop{clock};  // a fresh loop for each program run
    TestWindow main("Main", "main.xml");
    main.Create(kNoWindow, "main", WS_POPUP | WS_VISIBLE, 0);
    UiDriver driver{programLoop};
    CMsgWnd* box = CMsgWnd::Open(main.GetHWND(), setup, WS_POPUP | WS_VISIBLE, 0);
    const WindowRef<CMsgWnd> kept(box);
    // The click returns with the box already destroyed and a quit pending, and Run then returns 0
    // at once.
    ASSERT_TRUE(driver.Click(*box, "confirm_btn"));
    EXPECT_FALSE(kept);
    EXPECT_TRUE(programLoop.QuitRequested());
    EXPECT_EQ(programLoop.Run(), 0);
  }
}

TEST_F(MessageBoxTest, AQuitFromABoxInsideAModalLoopEndsThatLoopAndTheOuterOne) {
  WindowRef<CMsgWnd> outer;
  UINT innerResult = 99;
  ui.OnModal([&](WindowImplBase& outerBox) {
    outer = WindowRef<CMsgWnd>(dynamic_cast<CMsgWnd*>(&outerBox));
    // The inner box is owned by the outer one and quits when confirmed.
    CMsgWnd* inner = CMsgWnd::Open(outerBox.GetHWND(), {.quitOnConfirm = true}, WS_POPUP, 0);
    // Registered now, so it answers the next modal box, which is the inner one.
    AnswerWith("confirm_btn");
    innerResult = inner->ShowModal();
  });
  // The quit ends the outer box's loop without an answer, so it returns 0.
  EXPECT_EQ(ShowMessageBox(&owner, "Outer", "Text", MessageBoxSkin::Msg2, "", ""), 0u);
  EXPECT_EQ(innerResult, 1u);
  EXPECT_TRUE(loop.QuitRequested());
  EXPECT_EQ(loop.Run(), 0);
  ASSERT_TRUE(outer);
  // The outer window is still alive after its loop ended and has to be destroyed here.
  outer->DestroyWindow();
}

TEST_F(MessageBoxTest, AModelessBoxReturnsAtOnceShownAndFocusedAndIsGoneOnceClicked) {
  // "Later" becomes the cancel button's text, while the confirm button keeps the skin's "OK".
  CMsgWnd* box = ShowMessageBoxModeless(&owner, "Title", "Text", 5, "Later");
  ASSERT_TRUE(box);
  const WindowRef<CMsgWnd> kept(box);
  EXPECT_TRUE(box->IsWindowVisible());
  EXPECT_EQ(loop.GetFocusWindow(), box->GetHWND());
  // The modeless box uses the overlapped style, unlike the modal box's WS_POPUP | WS_CLIPCHILDREN,
  // but the same centred rectangle.
  EXPECT_EQ(box->GetStyle(), WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(box->GetWindowRect(), (RECT{180, 190, 420, 310}));
  EXPECT_EQ(TextOf(*box, "MessageTitle"), "Title");
  EXPECT_EQ(TextOf(*box, "MessageText"), "Text");
  EXPECT_EQ(TextOf(*box, "cancel_btn"), "Later");
  EXPECT_EQ(TextOf(*box, "confirm_btn"), "OK");
  // No modal loop ran, so the call returned at once.
  EXPECT_TRUE(ui.ModalsShown().empty());
  ASSERT_TRUE(ui.Click(*box, "cancel_btn"));
  EXPECT_FALSE(kept);  // a box that closed itself leaves nothing to touch
}

TEST_F(MessageBoxTest, TheSystemBoxIsAPlainBoxWithoutCancelAndAlwaysAnswersOne) {
  // kNone means nothing is echoed to stderr.
  SkinnedMessageBoxes boxes(BoxEcho::kNone);
  for (const char* button : {"confirm_btn", "closebtn"}) {
    SCOPED_TRACE(button);
    bool cancelShown = true;
    std::string title;
    std::string text;
    ui.OnModal([&, button](WindowImplBase& box) {
      cancelShown = box.GetPaintManager().FindControl("cancel_btn")->IsVisible();
      title = TextOf(box, "MessageTitle");
      text = TextOf(box, "MessageText");
      ui.Click(box, button);
    });
    // Confirm and close both return 1, and the cancel button is hidden.
    EXPECT_EQ(boxes.SystemMessageBox(&owner, "Cannot open", "Caption"), 1);
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(title, "Caption");
    EXPECT_EQ(text, "Cannot open");
  }
  ui.OnModal([&](WindowImplBase& box) {
    EXPECT_EQ(TextOf(box, "MessageTitle"), "msg2.xml title");  // an empty caption keeps the skin's
    ui.Click(box, "confirm_btn");
  });
  // A box without an owner still shows and still answers 1.
  EXPECT_EQ(boxes.SystemMessageBox(nullptr, "No owner", ""), 1);
}

TEST_F(MessageBoxTest, WithoutDrawnWindowsEveryBoxShownIsPrintedForAScriptToAnswer) {
  struct Case {
    BoxEcho echo;
    std::string printed;
  };
  // Each box prints "mousecfg: box: <title>: <text>". The system box prints its caption as the
  // title, and a line break in the kept box's text becomes a space.
  const Case cases[] = {
      {BoxEcho::kStderr,
       "mousecfg: box: Modal: Text\nmousecfg: box: Modeless: Text\nmousecfg: box: Caption: Plain\n"
       "mousecfg: box: Kept: One line and the next\n"},
      {BoxEcho::kNone, ""},
  };
  for (const Case& c : cases) {
    SkinnedMessageBoxes boxes(c.echo);
    // Two answers for the two modal boxes, the plain box and the system box. The modeless box
    // needs none.
    AnswerWith("confirm_btn");
    AnswerWith("confirm_btn");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(boxes.ShowMessageBox(&owner, "Modal", "Text", MessageBoxSkin::Msg, "", ""), 1);
    boxes.ShowMessageBoxModeless(&owner, "Modeless", "Text", 0, "");
    EXPECT_EQ(boxes.SystemMessageBox(&owner, "Plain", "Caption"), 1);
    boxes.KeptBoxShown("Kept", "One line\nand the next");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
    // The modeless box is still open after the case and must be destroyed so the next case starts
    // without one.
    const WindowRef<CMsgWnd> modeless(
        dynamic_cast<CMsgWnd*>(WindowRegistry::Lookup(WindowRegistry::FindWindow("MsgWnd", std::nullopt))));
    ASSERT_TRUE(modeless);
    modeless->DestroyWindow();
  }
}

TEST_F(MessageBoxTest, ABoxWhoseSkinCannotBeBuiltGoesToTheDesktopsBoxElseIsPrintedAndAnswersAsIfLeft) {
  testing::SkinFolder empty;  // the resource path now holds no box skins
  struct Case {
    const char* name;
    bool hasDesktopBox;
    bool desktopBoxShows;
  };
  for (const Case& c : {Case{"no desktop box", false, false}, Case{"desktop box shown", true, true},
                        Case{"desktop box failed", true, false}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> desktopShown;
    DesktopMessageBox desktopBox;
    if (c.hasDesktopBox)
      desktopBox = [&, c](const std::string& title, const std::string& text) {
        desktopShown.push_back(title + ": " + text);
        return c.desktopBoxShows;
      };
    SkinnedMessageBoxes boxes(BoxEcho::kNone, desktopBox);
    ::testing::internal::CaptureStderr();
    // With no skin, the modal box answers 0 as if it were left, while the system box still answers
    // 1.
    EXPECT_EQ(boxes.ShowMessageBox(&owner, "Modal", "Text", MessageBoxSkin::Msg2, "", ""), 0);
    boxes.ShowMessageBoxModeless(&owner, "Modeless", "Text", 0, "");
    EXPECT_EQ(boxes.SystemMessageBox(&owner, "Plain", "Caption"), 1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    const std::vector<std::string> everyBox{"Modal: Text", "Modeless: Text", "Caption: Plain"};
    // When a desktop box is given, every box goes to it, and it is printed only when the desktop
    // box reports that it did not show.
    EXPECT_EQ(desktopShown, c.hasDesktopBox ? everyBox : std::vector<std::string>{});
    for (const std::string& box : everyBox)
      EXPECT_EQ(log.find("mousecfg: box: " + box + "\n") != std::string::npos, !c.desktopBoxShows) << box;
    EXPECT_TRUE(ui.ModalsShown().empty());
    // No skinned window or modal loop is ever created for these boxes.
    EXPECT_EQ(WindowRegistry::FindWindow("MsgWnd", std::nullopt), kNoWindow);
  }
}

// Loads each shipped box skin from both skin folders and checks it has every control the box looks
// up by name.
TEST(ShippedMessageBoxSkins, EverySkinFolderHasTheControlsTheBoxUses) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> skins = {
      {"msg.xml", {"MessageTitle", "MessageText", "confirm_btn", "cancel_btn", "closebtn"}},
      {"msg2.xml", {"MessageTitle", "MessageText", "confirm_btn", "cancel_btn", "closebtn"}},
      {"msg3.xml",
       {"MessageTitle", "MessageTextNoDevice", "MessageTextWirelessUnconnect", "confirm_btn", "cancel_btn",
        "closebtn"}},
  };
  for (const char* folder : {"res_black", "res_white"}) {
    for (const auto& [file, controls] : skins) {
      SCOPED_TRACE(std::string(folder) + "/" + file);
      CPaintManagerUI manager;
      CDialogBuilder builder;
      const std::string path = std::string(MOUSECFG_SOURCE_RES) + "/" + folder + "/" + file;
      // On failure the builder's last error is printed with the message.
      ASSERT_TRUE(manager.AttachDialog(builder.Create(path, nullptr, &manager))) << builder.GetLastError();
      for (const std::string& name : controls) EXPECT_TRUE(manager.FindControl(name)) << name;
    }
  }
}

}  // namespace
}  // namespace mousecfg
