// Rectangles the layouts give controls, and which control a point hits.
#include <gtest/gtest.h>

#include "dui_test_support.h"

namespace mousecfg {
namespace {

using testing::BuiltSkin;

// Placed pairs a control name with the rectangle GetPos is expected to return for it.
struct Placed {
  const char* name;
  RECT rect;
};

// LayoutCase holds a skin and the placements it must produce. what only describes the case,
// because the generated test names use the index.
struct LayoutCase {
  const char* what;
  const char* skin;
  std::vector<Placed> expected;
};

// LayoutTest is the parameterised fixture. It adds nothing beyond TestWithParam.
class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Each case builds its own skin and checks every listed control. ASSERT_NE stops the case on a
// missing name before it is dereferenced, and the failure message prints the rectangle actually
// given.
TEST_P(LayoutTest, ControlsGetTheirRectangles) {
  BuiltSkin skin(GetParam().skin);
  for (const Placed& p : GetParam().expected) {
    CControlUI* control = skin.Find(p.name);
    ASSERT_NE(control, nullptr) << p.name;
    const RECT r = control->GetPos();
    EXPECT_EQ(r, p.rect) << p.name << " is " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

// In the first case, 101 minus a's 10 leaves 91 for three stretch children: b and c get 30 each
// and d takes the 31 left (70..101). In the second, inset 5,6,7,8 and a's padding 3,2,1,0 give a's
// left 5+3=8, top 6+2=8 and right 200-7-1=192. b then starts after a 4-pixel gap at 32 and ends at
// 100-8=92. In the horizontal case, 103 minus inset 3, two 5-pixel gaps, a's padding 2 and c's 10
// leaves 78, or 39 per stretch child.
INSTANTIATE_TEST_SUITE_P(
    Skins, LayoutTest,
    ::testing::Values(
        LayoutCase{"stretch children share the rest, the last takes the remainder",
                   R"(<Window size="100,101"><VerticalLayout><Control name="a" height="10"/>
                      <Control name="b"/><Control name="c"/><Control name="d"/></VerticalLayout></Window>)",
                   {{"a", {0, 0, 100, 10}},
                    {"b", {0, 10, 100, 40}},
                    {"c", {0, 40, 100, 70}},
                    {"d", {0, 70, 100, 101}}}},
        LayoutCase{"inset, child padding and a child's padding",
                   R"(<Window size="200,100"><VerticalLayout inset="5,6,7,8" childpadding="4">
                      <Control name="a" height="20" padding="3,2,1,0"/><Control name="b"/></VerticalLayout></Window>)",
                   {{"a", {8, 8, 192, 28}}, {"b", {5, 32, 193, 92}}}},
        LayoutCase{"a stretch child clamped by its maximum leaves more to the last",
                   R"(<Window size="130,50"><HorizontalLayout><Control name="a" width="30"/>
                      <Control name="b" maxwidth="20"/><Control name="c"/></HorizontalLayout></Window>)",
                   {{"a", {0, 0, 30, 50}}, {"b", {30, 0, 50, 50}}, {"c", {50, 0, 130, 50}}}},
        LayoutCase{"floats are placed from the parent's full rectangle, negative offsets from the far edges",
                   R"(<Window size="200,100"><Container inset="10,10,10,10">
                      <Control name="tl" float="true" pos="10,20,40,30"/>
                      <Control name="br" float="true" pos="-30,-25,-10,-5"/></Container></Window>)",
                   {{"tl", {10, 20, 40, 30}}, {"br", {170, 75, 190, 95}}}},
        LayoutCase{"pos gives a laid-out control only its size",
                   R"(<Window size="100,100"><VerticalLayout><Control name="a" pos="50,50,80,70"/>
                      <Control name="b"/></VerticalLayout></Window>)",
                   {{"a", {0, 0, 30, 20}}, {"b", {0, 20, 100, 100}}}},
        LayoutCase{"a tab layout lays out its selected page only",
                   R"(<Window size="100,100"><TabLayout name="tab" selectedid="1" inset="2,2,2,2">
                      <Control name="p0"/><VerticalLayout name="p1"><Control name="x" height="10"/></VerticalLayout>
                      </TabLayout></Window>)",
                   {{"p0", {0, 0, 0, 0}}, {"p1", {2, 2, 98, 98}}, {"x", {2, 2, 98, 12}}}},
        LayoutCase{"a label is as high as its font plus 8, with autocalcwidth as wide as its text",
                   R"(<Window size="100,50"><Font size="12" default="true"/><HorizontalLayout>
                      <Label name="l" text="abc" autocalcwidth="true"/><Control name="rest"/></HorizontalLayout></Window>)",
                   {{"l", {0, 0, 18, 20}}, {"rest", {18, 0, 100, 50}}}},
        LayoutCase{"without stretch children the block is aligned as asked",
                   R"(<Window size="100,50"><VerticalLayout childvalign="vcenter" childalign="center">
                      <Control name="a" width="20" height="10"/></VerticalLayout></Window>)",
                   {{"a", {40, 20, 60, 30}}}},
        LayoutCase{"across the stack a fixed size is kept, also beyond the client, and min and max clamp it",
                   R"(<Window size="100,100"><VerticalLayout><Control name="wide" width="300" height="10"/>
                      <Control name="capped" width="500" maxwidth="200" height="10"/>
                      <Control name="raised" width="20" minwidth="40" height="10"/>
                      <Control name="filled" maxwidth="60" height="10"/></VerticalLayout></Window>)",
                   {{"wide", {0, 0, 300, 10}},
                    {"capped", {0, 10, 200, 20}},
                    {"raised", {0, 20, 40, 30}},
                    {"filled", {0, 30, 60, 40}}}},
        LayoutCase{
            "a horizontal stack: inset, gaps and paddings first, the last stretch child takes the rest",
            R"(<Window size="103,50"><HorizontalLayout inset="1,0,2,0" childpadding="5">
                      <Control name="a" padding="1,0,1,0"/><Control name="b"/><Control name="c" width="10"/>
                      </HorizontalLayout></Window>)",
            {{"a", {2, 0, 41, 50}}, {"b", {47, 0, 86, 50}}, {"c", {91, 0, 101, 50}}}},
        LayoutCase{
            "a hidden child takes no room",
            R"(<Window size="100,100"><VerticalLayout><Control name="gone" height="50" visible="false"/>
                      <Control name="a" height="10"/></VerticalLayout></Window>)",
            {{"a", {0, 0, 100, 10}}}},
        LayoutCase{"skin numbers as large as an int saturate instead of overflowing",
                   R"(<Window size="100,100"><VerticalLayout childpadding="2147483647">
                      <Control name="a" height="2147483647" maxheight="2147483647"/><Control name="b" height="10"/><Control name="c"/>
                      </VerticalLayout></Window>)",
                   {{"a", {0, 0, 100, 2147483647}},
                    {"b", {0, 2147483647, 100, 2147483647}},
                    {"c", {0, 2147483647, 100, 2147483647}}}},
        LayoutCase{
            "a huge inset leaves an empty client without overflowing",
            R"(<Window size="100,100"><HorizontalLayout inset="2147483647,2147483647,2147483647,2147483647"
                      childpadding="2147483647"><Control name="a" width="2147483647" maxwidth="2147483647" padding="5,5,5,5"/><Control name="b"/>
                      <VerticalLayout name="v" inset="2147483647,0,0,0"><Control name="x"/></VerticalLayout>
                      </HorizontalLayout></Window>)",
            {{"a", {2147483647, 2147483647, 2147483647, 2147483647}},
             {"b", {2147483647, 2147483647, 2147483647, 2147483647}},
             {"x", {2147483647, 2147483647, 2147483647, 2147483647}}}},
        LayoutCase{"a float whose pos spans more than an int is placed without overflowing",
                   R"(<Window size="100,100"><Container>
                      <Control name="f" float="true" pos="-30,-25,-10,2147483647"/></Container></Window>)",
                   {{"f", {70, 2147483647, 90, 2147483647}}}},
        LayoutCase{"a font as large as an int measures text without overflowing",
                   R"(<Window size="100,100"><Font size="2147483647" default="true"/><VerticalLayout>
                      <Label name="l" text="abÃ©" autocalcwidth="true" textpadding="2147483647,0,0,2147483647"/>
                      <Combo name="c"/></VerticalLayout></Window>)",
                   {{"l", {0, 0, 9999, 9999}}, {"c", {0, 9999, 100, 19998}}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// b's rectangle is read straight after each change with no explicit layout call. The test expects
// the fixed height and the visibility change to be reflected already.
TEST(LayoutTest, RelayoutFollowsChanges) {
  BuiltSkin skin(R"(<Window size="100,100"><VerticalLayout><Control name="a" height="10"/>
                    <Control name="b"/></VerticalLayout></Window>)");
  EXPECT_EQ(skin.Find("b")->GetPos(), (RECT{0, 10, 100, 100}));
  // a's new fixed height of 40 pushes b's top from 10 to 40, and b keeps the window's bottom at
  // 100.
  skin.Find("a")->SetFixedHeight(40);
  EXPECT_EQ(skin.Find("b")->GetPos(), (RECT{0, 40, 100, 100}));
  // A hidden a takes no room, so b fills the whole client from 0.
  skin.Find("a")->SetVisible(false);
  EXPECT_EQ(skin.Find("b")->GetPos(), (RECT{0, 0, 100, 100}));
}

// A float moved with SetPos is expected to keep that rectangle when the stack around it is laid
// out again, instead of going back to its pos attribute.
TEST(LayoutTest, AFloatMovedByProgramKeepsItsPlace) {
  BuiltSkin skin(R"(<Window size="100,100"><VerticalLayout><Control name="a" height="10"/>
                    <Control name="f" float="true" pos="0,0,20,20"/></VerticalLayout></Window>)");
  skin.Find("f")->SetPos({30, 40, 50, 70});
  skin.Find("a")->SetFixedHeight(20);  // any relayout
  EXPECT_EQ(skin.Find("f")->GetPos(), (RECT{30, 40, 50, 70}));
}

// FloatCase gives attribute pairs to set on the row in order, and the rectangle the row must keep
// after a later relayout.
struct FloatCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> attributes;  // applied in order, after a first layout
  RECT expected;
};

TEST(LayoutTest, AControlThatStartsFloatingKeepsItsPlaceUnlessGivenOne) {
  // With no pos given, the row is expected to keep the rectangle it had in the stack. That
  // rectangle is x 10..200 because of its left padding, and y 40..60 because it sits under a's 40.
  const FloatCase cases[] = {
      {"made floating and set to where it is", {{"float", "true"}}, {10, 40, 200, 60}},
      {"a pos given before float places it", {{"pos", "5,5,25,15"}, {"float", "true"}}, {5, 5, 25, 15}},
      {"a pos given after float places it", {{"float", "true"}, {"pos", "5,5,25,15"}}, {5, 5, 25, 15}},
  };
  for (const FloatCase& c : cases) {
    // Each case builds a fresh skin, so one case's attributes never reach the next.
    BuiltSkin skin(R"(<Window size="200,100"><VerticalLayout><Control name="a" height="40"/>
        <HorizontalLayout name="row" height="20" padding="10,0,0,0"><Control name="x"/></HorizontalLayout>
        <Control name="rest"/></VerticalLayout></Window>)");
    CControlUI* row = skin.Find("row");
    EXPECT_EQ(row->GetPos(), (RECT{10, 40, 200, 60}));
    for (const auto& [name, value] : c.attributes) row->SetAttribute(name, value);
    // Setting the row to its current rectangle comes after the attributes. In the first case, this
    // is the only placement the now floating row is given.
    row->SetPos(row->GetPos());
    // rest is expected at 30, not 50: the floating row no longer takes room in the stack, so a's
    // new height moves rest directly.
    skin.Find("a")->SetFixedHeight(30);  // the stack changes; a float stays put
    EXPECT_EQ(row->GetPos(), c.expected) << c.what;
    EXPECT_EQ(skin.Find("rest")->GetPos(), (RECT{0, 30, 200, 100})) << c.what;
  }
}

// HitCase pairs a window point with the name of the control FindControl should return.
struct HitCase {
  POINT pt;
  const char* expected;  // "" for nothing
};

// Root has a 10-pixel inset. f floats at 0..10 in the top-left corner, and clipped's -10 left
// padding pulls it into the inset. The hidden control takes no room, so clipped follows box at y
// 70.
TEST(HitTest, ThePointFindsTheTopmostMouseControl) {
  BuiltSkin skin(R"(<Window size="100,100"><VerticalLayout name="root" inset="10,10,10,10">
      <HorizontalLayout name="row" height="30"><Button name="b1" width="40"/><Label name="l1" mouse="false"/></HorizontalLayout>
      <HorizontalLayout name="box" mousechild="false" height="30"><Button name="inner"/></HorizontalLayout>
      <Control name="hidden" height="20" visible="false"/>
      <Control name="f" float="true" pos="0,0,10,10"/>
      <Control name="clipped" float="false" height="30" padding="-10,0,0,0"/>
    </VerticalLayout></Window>)");
  const HitCase cases[] = {
      {{20, 20}, "b1"},    // a button in a row
      {{60, 20}, "row"},   // a label that ignores the mouse: its container
      {{20, 50}, "box"},   // mousechild="false": the container itself
      {{5, 5}, "f"},       // a float outside the inset area
      {{5, 80}, "root"},   // a laid-out child reaching into the inset does not take the point there
      {{95, 95}, "root"},  // the inset area of the root
      {{100, 50}, ""},     // right edge is outside
  };
  // FindControl returning null is compared as an empty name, which matches the "" cases.
  for (const HitCase& c : cases) {
    CControlUI* hit = skin.manager.FindControl(c.pt);
    EXPECT_EQ(hit ? hit->GetName() : std::string_view(), c.expected) << c.pt.x << "," << c.pt.y;
  }
}

}  // namespace
}  // namespace mousecfg
