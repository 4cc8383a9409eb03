// Scrolling containers, without a screen: the bar's geometry, the wheel and EnsureVisible.
#include <gtest/gtest.h>

#include "platform/dui/container.h"
#include "platform/dui/list.h"
#include "render_test_support.h"

namespace mousecfg {
namespace {

using testing::SkinTree;

// Builds count controls named r0, r1 and so on, each 20 pixels high, so 50 rows give 1000 pixels
// of content.
std::string Rows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += "<Control name=\"r" + std::to_string(i) + "\" height=\"20\"/>";
  return rows;
}

// A 100×200 window holding one list with a vertical bar. Extra attributes go into the list's
// opening tag.
SkinTree ListOf(int rows, const std::string& attributes = "") {
  return SkinTree(R"(<Window size="100,200"><List name="list" vscrollbar="true" )" + attributes + ">" +
                  Rows(rows) + "</List></Window>");
}

TEST(ScrollTest, ContentLongerThanTheClientGetsABar) {
  struct Case {
    int rows;
    int range;
  };
  // 50 rows give 1000 pixels in a 200-pixel client, so the range is 800. 10 rows give exactly 200,
  // so the range is 0.
  for (const Case c : {Case{50, 800}, Case{10, 0}}) {
    SkinTree tree = ListOf(c.rows);
    auto* list = tree.Find<CListUI>("list");
    list->GetPos();
    CScrollBarUI* bar = list->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetScrollRange(), c.range) << c.rows;
    EXPECT_EQ(bar->GetClass(), "ScrollBarUI");
    // Rows give the bar its room.
    EXPECT_EQ(tree.Find("r0")->GetPos().right, c.range ? 100 - bar->GetThickness() : 100);
  }
}

TEST(ScrollTest, TheWheelMovesByTheStepSize) {
  SkinTree tree = ListOf(50, R"(scrollstepsize="30")");
  auto* list = tree.Find<CListUI>("list");
  list->GetPos();
  // A negative wheel value scrolls down by scrollstepsize. From 0 that moves to 30, so r2, laid
  // out at 40, moves up to 10.
  TEventUI down{UiEvent::ScrollWheel, tree.Find("r0"), {5, 5}, 0, static_cast<WPARAM>(LPARAM{-1})};
  tree.Find("r0")->DoEvent(down);  // a row passes the wheel on to the list
  EXPECT_EQ(list->GetScrollPos().cy, 30);
  EXPECT_EQ(tree.Find("r2")->GetPos().top, 40 - 30);
  // A positive value of 5 scrolls up from 30, and the position stops at 0 rather than going
  // negative.
  TEventUI up{UiEvent::ScrollWheel, list, {5, 5}, 0, static_cast<WPARAM>(LPARAM{5})};
  list->DoEvent(up);
  EXPECT_EQ(list->GetScrollPos().cy, 0);  // clamped at the top
}

TEST(ScrollTest, EnsureVisibleShowsTheLastRow) {
  SkinTree tree = ListOf(50);
  auto* list = tree.Find<CListUI>("list");
  // r49 spans 980–1000, so bringing its bottom to the client's 200 needs a scroll position of 800.
  list->EnsureVisible(49);
  const RECT last = tree.Find("r49")->GetPos();
  EXPECT_EQ(last.bottom, 200);
  EXPECT_EQ(list->GetScrollPos().cy, 800);
  list->EnsureVisible(0);
  EXPECT_EQ(tree.Find("r0")->GetPos().top, 0);
}

// The thumb is 200 × 200 / 1000 = 40 pixels, leaving 160 pixels of travel for a range of 800. An
// 80-pixel drag therefore scrolls to 80 × 800 / 160 = 400.
TEST(ScrollTest, DraggingTheThumbScrollsInProportion) {
  SkinTree tree = ListOf(50);
  auto* list = tree.Find<CListUI>("list");
  list->GetPos();
  CScrollBarUI* bar = list->GetVerticalScrollBar();
  const RECT thumb = bar->GetThumbRect();
  EXPECT_EQ(thumb.Height(), 200 * 200 / 1000);
  LRESULT r = 0;
  const POINT at = thumb.Centre();
  tree.manager.MessageHandler(WM_LBUTTONDOWN, 1, MakePointParam(at.x, at.y), r);
  tree.manager.MessageHandler(WM_MOUSEMOVE, 1, MakePointParam(at.x, at.y + 80), r);
  tree.manager.MessageHandler(WM_LBUTTONUP, 0, MakePointParam(at.x, at.y + 80), r);
  EXPECT_EQ(bar->GetScrollPos(), 80 * 800 / 160);
}

}  // namespace
}  // namespace mousecfg
