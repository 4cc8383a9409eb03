// Drop lists and tooltips as popup windows of drawn windows, and the animated picture's frames.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/dui/draw_list.h"
#include "platform/dui/gif_anim.h"
#include "platform/dui/list.h"
#include "platform/dui/popup_windows.h"
#include "platform/dui/ui_driver.h"
#include "platform/dui/virtual_keys.h"
#include "platform/dui/window_registry.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

// A window built from popups.xml that records the type of each notification it receives in notes,
// so tests can read back what the controls reported.
class SkinWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "SkinWindow"; }
  std::string GetSkinFile() const override { return "popups.xml"; }
  void Notify(TNotifyUI& msg) override { notes.push_back(msg.sType); }
  // Counts WM_MOUSEHOVER messages in hovers, and leaves handled false for every message, so it
  // only observes.
  LRESULT HandleCustomMessage(UINT message, WPARAM, LPARAM, bool& handled) override {
    if (message == WM_MOUSEHOVER) ++hovers;
    handled = false;
    return 0;
  }
  std::vector<std::string> notes;
  int hovers = 0;
};

// The three rows of the vertical layout are 30 pixels each: the combo at y 0–30, the button at
// 30–60 and the animation at 60–90, all 240 wide. Only the first combo item carries its own
// colours; the other two are bare.
const char* kSkin = R"(<Window size="240,160"><VerticalLayout>
    <Combo name="combo" height="30" bkcolor="#FF2C2D33"><ListLabelElement name="item_one" text="one"
      textcolor="#FFEDEDED" selectedbkcolor="#FF2F5FD8" hotbkcolor="#FF3A3B42"/>
      <ListLabelElement name="item_two" text="two"/><ListLabelElement name="item_three" text="three"/></Combo>
    <Button name="tipped" height="30" tooltip="Saves the profile"/>
    <GifAnim name="anim" height="30" bkimage="spin.gif"/></VerticalLayout></Window>)";

// Each test gets its own temporary skin folder, message loop, drawn UI and a 240×160 window at
// screen point (10,10).
class DrawnPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here ends SetUp before the window is created, which is why TearDown checks IsWindow.
    SKIP_WITHOUT_DISPLAY();
    // The skin must be on disk, and the resource path set, before Create, because the window loads
    // GetSkinFile's name from that path.
    std::ofstream(dir / "popups.xml") << kSkin;
    CPaintManagerUI::SetResourcePath(dir.path());
    std::string error;
    // A null result means the drawn UI could not start; error then holds the reason.
    ui = DrawnUi::Start(loop, &error);
    ASSERT_NE(ui, nullptr) << error;
    // In the screen's corner, away from where the server puts the pointer (the screen's centre),
    // so that only the moves a test makes reach the window.
    ASSERT_NE(window.Create(kNoWindow, "popups", WS_POPUP | WS_VISIBLE, 0, 10, 10, 240, 160), kNoWindow);
    // Handles what creation posted before a test begins.
    loop.PumpPending();
  }
  void TearDown() override {
    // The window is destroyed while the drawn UI still exists; ui is reset only after that.
    if (window.IsWindow()) window.DestroyWindow();
    ui.reset();
  }
  // Posts move, press and release at one client point, then pumps once, so all three are handled
  // in that order. The move comes first so the control is under the pointer when the button goes
  // down, and 1 in the press is the left-button flag.
  void Press(CWindowWnd& target, POINT pt) {
    target.PostMessage(WM_MOUSEMOVE, 0, MakePointParam(pt.x, pt.y));
    target.PostMessage(WM_LBUTTONDOWN, 1, MakePointParam(pt.x, pt.y));
    target.PostMessage(WM_LBUTTONUP, 0, MakePointParam(pt.x, pt.y));
    loop.PumpPending();
  }
  // Looks a window up by its class name. Tests treat a null result as "no such popup is open".
  WindowImplBase* Popup(const char* className) {
    return dynamic_cast<WindowImplBase*>(
        WindowRegistry::Lookup(WindowRegistry::FindWindow(className, std::nullopt)));
  }

  TempDir dir;
  MessageLoop loop;
  std::unique_ptr<DrawnUi> ui;
  SkinWindow window;
};

// Opening the combo creates a ComboWnd directly below it, as wide as the combo, holding the key
// focus. Pressing its second row selects index 1, copies that row's text into the combo and closes
// the popup.
TEST_F(DrawnPopupTest, AComboOpensItsListAsAPopupBelowIt) {
  auto* combo = dynamic_cast<CComboUI*>(window.GetPaintManager().FindControl("combo"));
  Press(window, combo->GetPos().Centre());
  WindowImplBase* popup = Popup("ComboWnd");
  ASSERT_NE(popup, nullptr);
  const RECT frame = popup->GetWindowRect();
  // The combo's bottom is client y 30, so with the client area at screen y 10 the popup's top must
  // be 40.
  EXPECT_EQ(frame.top, window.ClientToScreen({0, combo->GetPos().bottom}).y);
  EXPECT_EQ(frame.Width(), combo->GetPos().Width());
  EXPECT_EQ(loop.GetFocusWindow(), popup->GetHWND());  // it takes the keys
  auto* list = dynamic_cast<CListUI*>(popup->GetPaintManager().GetRoot());
  ASSERT_EQ(list->GetCount(), 3);
  // Its rows are found by their items' names, as a UI script clicks them.
  CControlUI* two = popup->GetPaintManager().FindControl("item_two");
  // The row found by name must be the list's own item at index 1, not some other control with that
  // name.
  ASSERT_EQ(two, list->GetItemAt(1));
  Press(*popup, two->GetPos().Centre());
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(combo->GetText(), "two");
  EXPECT_EQ(Popup("ComboWnd"), nullptr);
  EXPECT_FALSE(combo->IsDropped());
}

// The popup's list takes the combo's background colour. Each row keeps the colours its item was
// given in the skin.
TEST_F(DrawnPopupTest, TheListWearsTheCombosBackgroundAndItsRowsTheSkinsLook) {
  auto* combo = dynamic_cast<CComboUI*>(window.GetPaintManager().FindControl("combo"));
  Press(window, combo->GetPos().Centre());
  WindowImplBase* popup = Popup("ComboWnd");
  ASSERT_NE(popup, nullptr);
  auto* list = dynamic_cast<CListUI*>(popup->GetPaintManager().GetRoot());
  EXPECT_EQ(list->GetBkColor(), 0xFF2C2D33u);  // not the white of a bare list
  auto* styled = dynamic_cast<CListLabelElementUI*>(list->GetItemAt(0));
  auto* plain = dynamic_cast<CListLabelElementUI*>(list->GetItemAt(1));
  EXPECT_EQ(styled->GetTextColor(), 0xFFEDEDEDu);
  // This compares against the combo's own bare item rather than a fixed value, so the row matches
  // whatever the skin gives that item.
  EXPECT_EQ(plain->GetTextColor(), dynamic_cast<CLabelUI*>(combo->GetItemAt(1))->GetTextColor());
}

// Eleven rows are added after the skin's three. Each is named from the count before its Add, so
// they run from "mode 3" to "mode 13".
TEST_F(DrawnPopupTest, AListOfFourteenRowsShowsThemAllWithoutScrolling) {
  auto* combo = dynamic_cast<CComboUI*>(window.GetPaintManager().FindControl("combo"));
  while (combo->GetCount() < 14) {
    auto* item = new CListLabelElementUI;
    item->SetText("mode " + std::to_string(combo->GetCount()));
    combo->Add(item);
  }
  Press(window, combo->GetPos().Centre());
  WindowImplBase* popup = Popup("ComboWnd");
  ASSERT_NE(popup, nullptr);
  auto* list = dynamic_cast<CListUI*>(popup->GetPaintManager().GetRoot());
  ASSERT_EQ(list->GetCount(), 14);
  const RECT last = list->GetItemAt(13)->GetPos();
  // Row positions are in the popup's client coordinates, so a bottom no greater than the window's
  // height means the row is not cut.
  EXPECT_LE(last.bottom, popup->GetWindowRect().Height()) << "the last row is cut";
}

// Each case opens the list and then closes it its own way. After a pump the popup must be gone and
// nothing selected.
TEST_F(DrawnPopupTest, EscapeOrAPressOutsideClosesTheList) {
  auto* combo = dynamic_cast<CComboUI*>(window.GetPaintManager().FindControl("combo"));
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"Escape", [&] { UiDriver(loop).PressKey(VK_ESCAPE, 0x01); }},
      {"a press outside",
       [&] { Press(window, window.GetPaintManager().FindControl("tipped")->GetPos().Centre()); }},
  };
  for (const Case& c : cases) {
    Press(window, combo->GetPos().Centre());
    ASSERT_NE(Popup("ComboWnd"), nullptr) << c.name;
    c.close();
    loop.PumpPending();
    EXPECT_EQ(Popup("ComboWnd"), nullptr) << c.name;
    // Closing without a pick leaves the selection at -1. So the second pass also starts with
    // nothing chosen.
    EXPECT_EQ(combo->GetCurSel(), -1) << c.name;
  }
}

// Resting on the tipped button opens a ToolTipWnd no sooner than 450 ms, showing the tooltip text
// and leaving the focus where it was. A move off the button closes it.
TEST_F(DrawnPopupTest, ATooltipShowsAfterTheMouseRestsAndGoesWhenItMovesOn) {
  const POINT on = window.GetPaintManager().FindControl("tipped")->GetPos().Centre();
  window.PostMessage(WM_MOUSEMOVE, 0, MakePointParam(on.x, on.y));
  const auto start = std::chrono::steady_clock::now();
  // Without a tooltip nothing else may wake the loop: a message at the limit ends the wait.
  loop.PostDelayed(std::chrono::milliseconds(3100), window.GetHWND(), WM_NULL, 0, 0);
  loop.RunUntil([&] {
    return Popup("ToolTipWnd") != nullptr ||
           std::chrono::steady_clock::now() - start > std::chrono::seconds(3);
  });
  const auto waited = std::chrono::steady_clock::now() - start;
  WindowImplBase* tip = Popup("ToolTipWnd");
  ASSERT_NE(tip, nullptr);
  // Measured from posting the move, so an immediate tooltip fails.
  EXPECT_GE(waited, std::chrono::milliseconds(450));
  EXPECT_EQ(tip->GetPaintManager().GetRoot()->GetText(), "Saves the profile");
  EXPECT_EQ(loop.GetFocusWindow(), window.GetHWND());  // a tooltip takes no focus
  // y 150 lies below the three rows, which end at y 90, so the pointer is off the button and off
  // every control.
  window.PostMessage(WM_MOUSEMOVE, 0, MakePointParam(5, 150));
  loop.PumpPending();
  EXPECT_EQ(Popup("ToolTipWnd"), nullptr);
}

// A pointer resting at (20,140), below every control, produces exactly one hover message, after at
// least 350 ms.
TEST_F(DrawnPopupTest, APointerThatRestsOnTheWindowIsReportedOnceAsHovering) {
  window.PostMessage(WM_MOUSEMOVE, 0, MakePointParam(20, 140));
  const auto start = std::chrono::steady_clock::now();
  loop.PostDelayed(std::chrono::milliseconds(3100), window.GetHWND(), WM_NULL, 0, 0);
  loop.RunUntil([&] {
    return window.hovers > 0 || std::chrono::steady_clock::now() - start > std::chrono::seconds(3);
  });
  EXPECT_EQ(window.hovers, 1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
  // Leaving before the pointer rests reports nothing.
  window.PostMessage(WM_MOUSEMOVE, 0, MakePointParam(30, 140));
  // The leave follows the move at once, so the rest period never completes and no second hover
  // arrives.
  window.PostMessage(WM_MOUSELEAVE);
  // The wake-up at 700 ms falls after the 600 ms limit, so the wait cannot stall.
  loop.PostDelayed(std::chrono::milliseconds(700), window.GetHWND(), WM_NULL, 0, 0);
  const auto left = std::chrono::steady_clock::now();
  loop.RunUntil([&] { return std::chrono::steady_clock::now() - left > std::chrono::milliseconds(600); });
  EXPECT_EQ(window.hovers, 1);
}

// A popup created with the tool-window and no-activate styles maps to an SDL window flagged as a
// tooltip and always on top. The focus stays on the main window even after ShowWindow and
// BringToTop.
TEST_F(DrawnPopupTest, AWindowThatNeverActivatesFloatsAsATooltipAndLeavesTheFocus) {
  loop.SetFocusWindow(window.GetHWND());
  SkinWindow toast;
  ASSERT_NE(toast.Create(kNoWindow, "", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, 300, 300, 240, 160),
            kNoWindow);
  toast.ShowWindow(true);
  toast.BringToTop();
  loop.PumpPending();
  // SdlWindowId maps the window's handle to its SDL window id. SDL_GetWindowFromID gives null for
  // an unknown id.
  SDL_Window* shown = SDL_GetWindowFromID(ui->SdlWindowId(toast.GetHWND()));
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_TOOLTIP, 0u);
  EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_ALWAYS_ON_TOP, 0u);
  EXPECT_EQ(loop.GetFocusWindow(), window.GetHWND());
  toast.DestroyWindow();
}

// A renderer that knows the picture has three frames.
class ThreeFrames : public DrawList {
 public:
  // Returns frame delays of 100, 200 and 300 ms for any image spec.
  std::vector<int> AnimationDelays(const ImageSpec&) override { return {100, 200, 300}; }
};

// A manual clock means time moves only through Advance. Painting the whole client into a DrawList
// stands in for the screen, so no display is needed.
TEST(GifAnimTest, FramesAdvanceOnlyWhileTheControlIsPainted) {
  TempDir dir;
  std::ofstream(dir / "popups.xml") << kSkin;
  CPaintManagerUI::SetResourcePath(dir.path());
  ManualClock clock;
  MessageLoop loop{clock};
  SkinWindow window;
  ASSERT_NE(window.Create(kNoWindow, "anim", WS_POPUP | WS_VISIBLE, 0), kNoWindow);
  loop.PumpPending();
  auto* anim = dynamic_cast<CGifAnimUI*>(window.GetPaintManager().FindControl("anim"));
  ASSERT_NE(anim, nullptr);
  ThreeFrames screen;
  // Paints first, then advances the clock and pumps, so the animation's timer fires only after a
  // paint.
  const auto paintThenWait = [&](int ms) {
    window.GetPaintManager().Paint(screen, window.GetClientRect());
    clock.Advance(Millis{ms});
    loop.PumpPending();
  };
  paintThenWait(100);
  // After the 100 ms of frame 0, the animation moves to frame 1.
  EXPECT_EQ(anim->GetFrame(), 1);
  paintThenWait(200);
  EXPECT_EQ(anim->GetFrame(), 2);
  // The paint in the second call ran while the frame was still 1, at the third row's rectangle
  // 0,60,240,90.
  EXPECT_EQ(screen.LinesOf("image spin.gif").back(), "image spin.gif 0,60,240,90 frame 1");
  // Not painted any more (hidden, or its window covered): the timer stops at its next tick.
  clock.Advance(Millis{300});
  loop.PumpPending();
  EXPECT_FALSE(anim->IsPlaying());
  clock.Advance(Millis{1000});
  loop.PumpPending();
  EXPECT_EQ(anim->GetFrame(), 2);
  paintThenWait(300);
  // A paint restarts the animation, and after frame 2's 300 ms it wraps past the third frame back
  // to 0.
  EXPECT_EQ(anim->GetFrame(), 0);
  window.DestroyWindow();
}

}  // namespace
}  // namespace mousecfg
