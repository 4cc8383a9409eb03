// A small window as the program's windows are written (a skin with an included part, a popup
// menu, a modal popup, a tray icon and key capture), driven only the way a user would.
#include <gtest/gtest.h>

#include "platform/dui/edit.h"
#include "platform/dui/key_capture.h"
#include "platform/dui/list.h"
#include "platform/dui/menu.h"
#include "platform/dui/option.h"
#include "platform/dui/progress.h"
#include "platform/dui/tray_icon.h"
#include "platform/dui/ui_driver.h"
#include "platform/time/clock.h"

namespace mousecfg {
namespace {

using Log = std::vector<std::string>;

// A modal box built from confirm.xml whose buttons close it with 1 or 0, the value ShowModal
// returns. It deletes itself on its final message because DemoWindow creates it with new and keeps
// no pointer.
class ConfirmWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "MsgWnd"; }
  std::string GetSkinFile() const override { return "confirm.xml"; }
  void OnClick(TNotifyUI& msg) override {
    if (msg.pSender->GetName() == "confirm_btn") Close(1);
    if (msg.pSender->GetName() == "cancel_btn") Close(0);
  }
  void OnFinalMessage(WindowHandle handle) override {
    WindowImplBase::OnFinalMessage(handle);
    delete this;
  }
};

class DemoWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "DemoWnd"; }
  std::string GetSkinFile() const override { return "main.xml"; }

  // Dispatches on the notification type and sender name, then passes every message on to the base
  // class. pSender may be null, so the name falls back to empty.
  void Notify(TNotifyUI& msg) override {
    const std::string name(msg.pSender ? msg.pSender->GetName() : "");
    if (msg.sType == "click" && name == "btn_more") OpenMenu();
    if (msg.sType == "click" && name == "btn_reset") {
      auto* box = new ConfirmWindow;
      box->Create(GetHWND(), "msgwnd", WS_POPUP, WS_EX_TOOLWINDOW);
      box->CenterWindow();
      // ShowModal blocks until the box closes, so the log entry holds the answer; when no handler
      // answers, the test expects IDCANCEL.
      log.push_back("reset:" + std::to_string(box->ShowModal()));
    }
    if (msg.sType == "selectchanged" && name == "record") {
      // The record checkbox toggles the key capture: checking it installs a handler that writes
      // each key-down scan code into last_key, and unchecking it removes the handler.
      if (static_cast<CCheckBoxUI*>(msg.pSender)->GetCheck()) {
        capture.Install([this](const KeyEvent& key) {
          if (key.message == WM_KEYDOWN)
            m_PaintManager.FindControl("last_key")->SetText(std::to_string(key.scanCode));
        });
      } else {
        capture.Remove();
      }
    }
    if (msg.sType == "valuechanged" || msg.sType == "itemselect") log.push_back(msg.sType + ":" + name);
    WindowImplBase::Notify(msg);
  }

  // A menu command carries the chosen item's name as a string payload, and a tray event carries
  // the mouse message in lParam; any other message is left to the base class by clearing handled.
  LRESULT HandleCustomMessage(UINT message, WPARAM, LPARAM lParam, bool& handled) override {
    handled = true;
    if (message == kMenuCommandMessage)
      log.push_back("menu:" + *MessagePayload<std::string>());
    else if (message == kTrayIconMessage)
      log.push_back("tray:" + std::to_string(lParam));
    else
      handled = false;
    return 0;
  }

  void OpenMenu() {
    // Closing any open menu first keeps two menus from being open at once.
    if (CMenuWnd* old = menu.get()) old->Close();
    auto* m = new CMenuWnd;
    m->Init(nullptr, "menu.xml", Loop()->GetCursorPos(), &m_PaintManager);
    // Hiding the first item and then resizing leaves two items shown, which is why the menu test
    // expects a height of 40 and cannot click Import.
    m->GetMenuUI()->GetItemAt(0)->SetVisible(false);
    m->ResizeMenu();
    // The tests expect menu to test false once the menu window closes, whether from an item click
    // or a press elsewhere.
    menu = WindowRef<CMenuWnd>(m);
  }

  Log log;
  WindowRef<CMenuWnd> menu;
  KeyCapture capture;
};

class AppWindowTest : public ::testing::Test {
 protected:
  // The resource path is set before Create because the window reads main.xml from there. Pump then
  // runs the queued messages so the window is ready before any test drives it.
  AppWindowTest() {
    CPaintManagerUI::SetResourcePath(std::filesystem::path(MOUSECFG_TEST_FIXTURES) / "dui" / "app");
    window.Create(kNoWindow, "mousecfg", WS_POPUP | WS_VISIBLE, 0);
    ui.Pump();
  }

  // Declaration order matters here: the loop is built on the clock and the driver on the loop, and
  // all three exist before the window.
  ManualClock clock;
  MessageLoop loop{clock};
  UiDriver ui{loop};
  DemoWindow window;
};

TEST_F(AppWindowTest, TheMenuReportsTheClickedItemToItsOwnerAndCloses) {
  ASSERT_TRUE(ui.Click(window, "btn_more"));
  CMenuWnd* menu = window.menu.get();
  ASSERT_NE(menu, nullptr);
  const POINT cursor = loop.GetCursorPos();
  EXPECT_EQ(menu->GetWindowRect(),
            (RECT{cursor.x, cursor.y, cursor.x + 150, cursor.y + 40}));  // two items shown
  EXPECT_FALSE(ui.Click(*menu, "Import"));                               // hidden
  ASSERT_TRUE(ui.Click(*menu, "Export"));
  EXPECT_EQ(window.log, (Log{"menu:Export"}));
  EXPECT_FALSE(window.menu);
}

// Notes every notification it gets.
class NotedWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "NotedWnd"; }
  std::string GetSkinFile() const override { return "main.xml"; }
  void Notify(TNotifyUI& msg) override {
    log.push_back(msg.sType + ":" + std::string(msg.pSender ? msg.pSender->GetName() : ""));
  }
  Log log;
};

TEST_F(AppWindowTest, ControlsInsideAMenuItemNotifyTheMenusOwner) {
  NotedWindow owner;
  owner.Create(kNoWindow, "noted", WS_POPUP | WS_VISIBLE, 0);
  ui.Pump();
  owner.log.clear();
  auto* menu = new CMenuWnd;
  // The owner is the noted window's paint manager, so notifications from the menu's controls go to
  // owner.Notify and not to DemoWindow.
  menu->Init(nullptr, "menu_options.xml", {10, 10}, &owner.GetPaintManager());
  const WindowRef<CMenuWnd> open(menu);
  ui.Pump();
  ASSERT_TRUE(ui.Click(*menu, "opt_after"));
  // Clicking an option inside a menu item reports click and then selectchanged to the owner, and
  // the menu stays open; clicking the plain item Paste closes the menu and adds nothing to the
  // owner's log.
  EXPECT_EQ(owner.log, (Log{"click:opt_after", "selectchanged:opt_after"}));
  EXPECT_TRUE(open);  // the menu stays for the item that follows
  ASSERT_TRUE(ui.Click(*menu, "Paste"));
  EXPECT_EQ(owner.log, (Log{"click:opt_after", "selectchanged:opt_after"}));
  EXPECT_FALSE(open);
  owner.DestroyWindow();
}

TEST_F(AppWindowTest, AMenuMovedByItsBasePointOpensAboveIt) {
  window.MoveWindow(100, 300, 480, 320);
  ASSERT_TRUE(ui.Click(window, "btn_more"));
  CMenuWnd* menu = window.menu.get();
  ASSERT_NE(menu, nullptr);
  const POINT cursor = loop.GetCursorPos();
  const int height = menu->GetWindowRect().Height();
  // Moving the base point up by the menu's own height and resizing puts the menu's bottom edge at
  // the cursor.
  menu->SetBasePoint({cursor.x, cursor.y - height});
  menu->ResizeMenu();
  EXPECT_EQ(menu->GetWindowRect(), (RECT{cursor.x, cursor.y - height, cursor.x + 150, cursor.y}));
  ASSERT_TRUE(ui.Click(*menu, "Reset"));
  EXPECT_EQ(window.log, (Log{"menu:Reset"}));
}

TEST_F(AppWindowTest, TheMenuClosesWhenTheUserPressesElsewhere) {
  ASSERT_TRUE(ui.Click(window, "btn_more"));
  ASSERT_TRUE(window.menu);
  ASSERT_TRUE(ui.Click(window, "caption_text"));
  EXPECT_FALSE(window.menu);
  EXPECT_TRUE(window.log.empty());
}

TEST_F(AppWindowTest, TheModalPopupAnswersThroughItsButtons) {
  ui.OnModal([&](WindowImplBase& box) { EXPECT_TRUE(ui.Click(box, "confirm_btn")); });
  ASSERT_TRUE(ui.Click(window, "btn_reset"));
  ASSERT_TRUE(ui.Click(window, "btn_reset"));  // nobody answers: the user closes it
  EXPECT_EQ(window.log, (Log{"reset:1", "reset:" + std::to_string(IDCANCEL)}));
  // ModalsShown records each modal as its class name and the name given to Create, joined by a
  // bar.
  EXPECT_EQ(ui.ModalsShown(), (Log{"MsgWnd|msgwnd", "MsgWnd|msgwnd"}));
}

TEST_F(AppWindowTest, PageOptionsSwitchTabsAndTheControlsThereReactToTheUser) {
  EXPECT_FALSE(window.GetPaintManager().FindControl("brightness")->IsVisible());
  EXPECT_FALSE(ui.DragSlider(window, "brightness", 80));  // not on the page shown
  // Clicking page_light switches the shown page: brightness becomes reachable and delay is hidden.
  ASSERT_TRUE(ui.Click(window, "page_light"));
  EXPECT_FALSE(window.GetPaintManager().FindControl("delay")->IsVisible());
  ASSERT_TRUE(ui.DragSlider(window, "brightness", 80));
  ASSERT_TRUE(ui.ChooseComboItem(window, "mode", 1));
  EXPECT_EQ(dynamic_cast<CSliderUI*>(window.GetPaintManager().FindControl("brightness"))->GetValue(), 80);
  EXPECT_EQ(window.GetPaintManager().FindControl("mode")->GetText(), "Breathing");
  EXPECT_EQ(window.log, (Log{"valuechanged:brightness", "itemselect:mode"}));
}

TEST_F(AppWindowTest, AKeyCaptureTakesEveryKeyWhileInstalled) {
  CControlUI* delay = window.GetPaintManager().FindControl("delay");
  ASSERT_TRUE(ui.Click(window, "record"));
  ASSERT_TRUE(ui.TypeText(window, "delay", "7"));
  EXPECT_EQ(delay->GetText(), "10");                                            // the edit never saw the key
  EXPECT_EQ(window.GetPaintManager().FindControl("last_key")->GetText(), "8");  // the key that types 7
  // 0x1E is 30, the text last_key is expected to show, so the capture reports the scan code and
  // not the character.
  ui.PressKey('A', 0x1E, false, 'a');
  EXPECT_EQ(window.GetPaintManager().FindControl("last_key")->GetText(), "30");
  ASSERT_TRUE(ui.Click(window, "record"));  // unchecked: capture removed
  ASSERT_TRUE(ui.TypeText(window, "delay", "7"));
  EXPECT_EQ(delay->GetText(), "7");
}

TEST_F(AppWindowTest, TrayIconEventsReachTheWindowWhileTheIconExists) {
  CTrayIcon tray;
  // InjectEvent fails before CreateTrayIcon and after DeleteTrayIcon, so only the one right-button
  // event reaches the log.
  EXPECT_FALSE(tray.InjectEvent(WM_RBUTTONUP));
  tray.CreateTrayIcon(window.GetHWND(), 107, "mousecfg");
  EXPECT_TRUE(tray.InjectEvent(WM_RBUTTONUP));
  // Pump delivers the queued tray message while the icon still exists.
  ui.Pump();
  tray.DeleteTrayIcon();
  EXPECT_FALSE(tray.InjectEvent(WM_LBUTTONDBLCLK));
  EXPECT_EQ(window.log, (Log{"tray:" + std::to_string(WM_RBUTTONUP)}));
}

TEST_F(AppWindowTest, HoverAndLeaveReachTheControl) {
  std::vector<std::string> seen;
  struct Watch : INotifyUI {
    std::vector<std::string>* seen;
    void Notify(TNotifyUI& msg) override {
      if (msg.sType == "mouseenter" || msg.sType == "mouseleave")
        seen->push_back(msg.sType + ":" + std::string(msg.pSender->GetName()));
    }
  } watch;
  watch.seen = &seen;
  // Watch is added as an extra notifier beside the window and is removed before it goes out of
  // scope.
  window.GetPaintManager().AddNotifier(&watch);
  ASSERT_TRUE(ui.Hover(window, "btn_reset"));
  ui.Leave(window);
  window.GetPaintManager().RemoveNotifier(&watch);
  EXPECT_EQ(seen, (Log{"mouseenter:btn_reset", "mouseleave:btn_reset"}));
}

TEST_F(AppWindowTest, TheCaptionDragsOverStaticControlsOnly) {
  window.MoveWindow(100, 50, 480, 320);
  struct Case {
    const char* control;
    LRESULT expected;
  };
  // The caption text must answer HTCAPTION so the window drags from it, while a button and an edit
  // answer HTCLIENT and keep their clicks.
  for (const Case& c :
       {Case{"caption_text", HTCAPTION}, Case{"btn_more", HTCLIENT}, Case{"delay", HTCLIENT}}) {
    // Control positions are in client coordinates and WM_NCHITTEST takes screen coordinates. With
    // the window at 100,50, a missed conversion would land on the wrong spot.
    const POINT pt =
        window.ClientToScreen(window.GetPaintManager().FindControl(c.control)->GetPos().Centre());
    EXPECT_EQ(window.SendMessage(WM_NCHITTEST, 0, MakePointParam(pt.x, pt.y)), c.expected) << c.control;
  }
}

}  // namespace
}  // namespace mousecfg
