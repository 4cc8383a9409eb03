// The tip window the mouse page keeps beside the main window.
#include <gtest/gtest.h>

#include "mouse_page/page_bench.h"

namespace mousecfg {
namespace {

// After Start the page holds a tip window that is hidden and owned by the main window. Shown
// without the focus and then sent a mouse move at (10, 10), it hides itself, leaves the focus
// where it was and is not destroyed.
TEST(TipPopupTest, TheTipStaysHiddenAfterStartAndAMouseMoveOverItHidesItWithoutTheFocus) {
  PageBench bench;
  bench.Start();
  CPopTipWnd* tip = bench.page.tipPopup.get();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->IsWindowVisible());
  EXPECT_EQ(tip->GetOwner(), bench.window.GetHWND());

  tip->ShowWindow(true, false);
  bench.loop.PumpPending();
  ASSERT_TRUE(tip->IsWindowVisible());
  const WindowHandle focus = bench.loop.GetFocusWindow();
  tip->PostMessage(WM_MOUSEMOVE, 0, MakePointParam(10, 10));
  bench.loop.PumpPending();
  EXPECT_FALSE(tip->IsWindowVisible());
  EXPECT_EQ(bench.loop.GetFocusWindow(), focus);
  EXPECT_TRUE(tip->IsWindow());  // only hidden: the page keeps it
}

// Clicking a key button is enough to hide a shown tip; visibility is checked straight after the
// click, with no further pumping.
TEST(TipPopupTest, ChoosingAKeyHidesTheTip) {
  PageBench bench;
  bench.Start();
  CPopTipWnd* tip = bench.page.tipPopup.get();
  ASSERT_NE(tip, nullptr);
  tip->ShowWindow(true, false);
  bench.loop.PumpPending();
  ASSERT_TRUE(tip->IsWindowVisible());
  UiDriver ui{bench.loop};
  ASSERT_TRUE(ui.Click(bench.window, "btn_MouseKey_Click3"));
  EXPECT_FALSE(tip->IsWindowVisible());
}

}  // namespace
}  // namespace mousecfg
