// What a control tree paints, in which order, through the recording renderer.
#include <gtest/gtest.h>

#include "platform/dui/draw_list.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "render_test_support.h"

namespace mousecfg {
namespace {

using testing::SkinTree;
using Lines = std::vector<std::string>;

// Paints into a recording list over an area larger than every test window. The optional prefix
// keeps only the lines of one kind, such as "fill" or "image".
Lines Painted(SkinTree& tree, std::string_view prefix = "") {
  DrawList list;
  tree.manager.Paint(list, {0, 0, 1000, 1000});
  return prefix.empty() ? list.Lines() : list.LinesOf(prefix);
}

// Within the control's clip the order is background colour, background image, fore colour, fore
// image, text and border. The half-transparent fore colour (alpha 0x80) is still drawn.
TEST(PaintOrderTest, LayersGoColourImagesTextBorderInsideTheControl) {
  SkinTree tree(R"(<Window size="100,40"><Label name="l" bkcolor="#FF112233" bkimage="bk.png"
      forecolor="#80445566" foreimage="fore.png" text="Hi" textcolor="#FF000000" bordersize="1"
      bordercolor="#FF778899"/></Window>)");
  EXPECT_EQ(Painted(tree),
            (Lines{"clip 0,0,100,40", "fill 0,0,100,40 #FF112233", "image bk.png 0,0,100,40",
                   "fill 0,0,100,40 #80445566", "image fore.png 0,0,100,40", "text 'Hi' 0,0,100,40 #FF000000",
                   "border 0,0,100,40 1 #FF778899", "unclip"}));
}

TEST(PaintOrderTest, StateImagesAndColoursFollowTheControlsState) {
  struct Case {
    const char* name;
    const char* skin;
    std::function<void(SkinTree&)> act;
    Lines images;
  };
  const Case cases[] = {
      {"hot image replaces normal",
       R"(<Window size="100,40"><Button name="b" normalimage="n.png" hotimage="h.png"/></Window>)",
       [](SkinTree& t) {
         // Moving the pointer to (5,5), inside the 100x40 button, makes it hot.
         LRESULT r = 0;
         t.manager.MessageHandler(WM_MOUSEMOVE, 0, MakePointParam(5, 5), r);
       },
       {"image h.png 0,0,100,40"}},
      {"a missing state image shows the normal one",
       R"(<Window size="100,40"><Button name="b" normalimage="n.png"/></Window>)",
       [](SkinTree& t) {
         LRESULT r = 0;
         t.manager.MessageHandler(WM_MOUSEMOVE, 0, MakePointParam(5, 5), r);
       },
       {"image n.png 0,0,100,40"}},
      {"disabled wins over hot",
       R"(<Window size="100,40"><Button name="b" normalimage="n.png" hotimage="h.png"
           disabledimage="d.png" enabled="false"/></Window>)",
       [](SkinTree& t) {
         // The button is disabled, so the same pointer move still picks the disabled image over
         // the hot one.
         LRESULT r = 0;
         t.manager.MessageHandler(WM_MOUSEMOVE, 0, MakePointParam(5, 5), r);
       },
       {"image d.png 0,0,100,40"}},
      {"a selected option draws no normal background",
       R"(<Window size="100,40"><Option name="o" normalimage="n.png" selectedimage="s.png"
           selected="true"/></Window>)",
       [](SkinTree&) {},
       {"image s.png 0,0,100,40"}},
      {"dest places an image inside the control",
       R"(<Window size="100,40"><Control bkimage="file='a.png' dest='10,5,20,15'"/></Window>)",
       [](SkinTree&) {},
       {"image a.png 0,0,100,40"}},
  };
  // Only "image" lines are compared, so each case checks just which state image was chosen.
  for (const Case& c : cases) {
    SkinTree tree(c.skin);
    c.act(tree);
    EXPECT_EQ(Painted(tree, "image"), c.images) << c.name;
  }
}

TEST(PaintOrderTest, ABarsForeColourCoversOnlyItsValue) {
  struct Case {
    const char* name;
    const char* bar;
    Lines fills;
  };
  // Fill width is the value's share of the range. For example, 25 of 0..100 over a 100-pixel-wide
  // bar fills 0..25, and an upright bar at 50 of 0..100 over 40 pixels fills from y 20 to 40.
  const Case cases[] = {
      {"a quarter, from the left",
       R"(<Progress forecolor="#FF000001" min="0" max="100" value="25"/>)",
       {"fill 0,0,25,40 #FF000001"}},
      {"empty draws no fill", R"(<Progress forecolor="#FF000001" min="0" max="100" value="0"/>)", {}},
      {"full covers the bar",
       R"(<Slider forecolor="#FF000001" min="1" max="5" value="5"/>)",
       {"fill 0,0,100,40 #FF000001"}},
      {"upright, from the bottom",
       R"(<Progress forecolor="#FF000001" hor="false" max="100" value="50"/>)",
       {"fill 0,20,100,40 #FF000001"}},
      {"no range draws no fill", R"(<Progress forecolor="#FF000001" min="3" max="3" value="3"/>)", {}},
  };
  // Each bar fills the whole 100x40 window, so the fill rectangles are directly in window
  // coordinates.
  for (const Case& c : cases) {
    SkinTree tree(std::string(R"(<Window size="100,40">)") + c.bar + "</Window>");
    EXPECT_EQ(Painted(tree, "fill"), c.fills) << c.name;
  }
}

TEST(PaintOrderTest, ColoursWithoutAlphaDrawNothing) {
  SkinTree tree(R"(<Window size="100,40"><Label bkcolor="#00FF0000" text="x" textcolor="#00FF0000"
      bordersize="2" bordercolor="#00FF0000"/></Window>)");
  // Zero-alpha colours skip the fill, the text and the border, leaving only the control's clip
  // pair.
  EXPECT_EQ(Painted(tree), (Lines{"clip 0,0,100,40", "unclip"}));
}

TEST(PaintOrderTest, TextColourFollowsTheSelection) {
  SkinTree tree(R"(<Window size="100,40"><Option name="o" text="o" textcolor="#FF000001"
      selectedtextcolor="#FF000002" selected="true"/></Window>)");
  EXPECT_EQ(Painted(tree, "text"), (Lines{"text 'o' 0,0,100,40 #FF000002"}));
  // Deselecting switches the text back to the plain text colour.
  tree.Find<COptionUI>("o")->Selected(false);
  EXPECT_EQ(Painted(tree, "text"), (Lines{"text 'o' 0,0,100,40 #FF000001"}));
}

TEST(PaintOrderTest, ContainersClipLaidOutChildrenToTheInsetAndFloatsToThemselves) {
  SkinTree tree(R"(<Window size="100,100"><VerticalLayout inset="10,10,10,10">
      <Control height="20" bkcolor="#FF000001"/>
      <Control float="true" pos="90,90,120,120" bkcolor="#FF000002"/></VerticalLayout></Window>)");
  // The window's own clip opens and closes first. The layout then clips to its inset 10..90, and
  // the laid-out child to its 20-pixel row from y 10 to 30. The floating child is clipped to its
  // own position 90..120, past the layout's inset.
  EXPECT_EQ(Painted(tree), (Lines{"clip 0,0,100,100", "unclip", "clip 10,10,90,90", "clip 10,10,90,30",
                                  "fill 10,10,90,30 #FF000001", "unclip", "unclip", "clip 90,90,120,120",
                                  "fill 90,90,120,120 #FF000002", "unclip"}));
}

TEST(PaintOrderTest, HiddenControlsAndOtherTabPagesPaintNothing) {
  SkinTree tree(R"(<Window size="100,100"><TabLayout selectedid="1">
      <Control bkcolor="#FF000001"/><Control bkcolor="#FF000002"/>
      <Control bkcolor="#FF000003" visible="false"/></TabLayout></Window>)");
  // selectedid counts from zero, so only the second child paints; the third is hidden in any case.
  EXPECT_EQ(Painted(tree, "fill"), (Lines{"fill 0,0,100,100 #FF000002"}));
}

TEST(PaintOrderTest, DropListsAndRowsTakeTheirColoursFromTheSkin) {
  struct Case {
    const char* name;
    const char* skin;
    Lines expected;  // the lines of the kind that shows the colour
    const char* kind;
  };
  const Case cases[] = {
      {"a drop list's text in its text colour",
       R"(<Window size="100,30"><Combo name="c" textcolor="#FFEDEDED" textpadding="0,0,0,0">
           <ListLabelElement text="One"/></Combo></Window>)",
       {"text 'One' 0,0,100,30 #FFEDEDED"},
       "text"},
      {"a drop list without a text colour writes in black",
       R"(<Window size="100,30"><Combo name="c" textpadding="0,0,0,0"><ListLabelElement text="One"/></Combo></Window>)",
       {"text 'One' 0,0,100,30 #FF000000"},
       "text"},
      {"a selected row in its selected shade",
       R"(<Window size="100,30"><List name="l"><ListLabelElement name="r" height="30" selectedbkcolor="#FF2F5FD8"/>
           </List></Window>)",
       {"fill 0,0,100,30 #FF2F5FD8"},
       "fill"},
      {"a selected row without a shade of its own keeps the light one",
       R"(<Window size="100,30"><List name="l"><ListLabelElement name="r" height="30"/></List></Window>)",
       {"fill 0,0,100,30 #FFCCE8FF"},
       "fill"},
      {"a selected row of controls in its selected shade",
       R"(<Window size="100,30"><List name="l"><ListContainerElement height="30" selectedbkcolor="#FF2E3340"/>
           </List></Window>)",
       {"fill 0,0,100,30 #FF2E3340"},
       "fill"},
      {"a selected row of controls without a shade stays unshaded",
       R"(<Window size="100,30"><List name="l"><ListContainerElement height="30"/></List></Window>)",
       {},
       "fill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkinTree tree(c.skin);
    // Each skin names its list "l" or its combo "c", and selecting item 0 makes the first row or
    // entry the one drawn in its selected look.
    if (auto* list = dynamic_cast<CListUI*>(tree.manager.FindControl("l"))) list->SelectItem(0, false, false);
    if (auto* combo = dynamic_cast<CComboUI*>(tree.manager.FindControl("c")))
      combo->SelectItem(0, false, false);
    // Only lines of the case's kind are compared. An empty expectation means no line of that kind,
    // as for the unshaded container row.
    EXPECT_EQ(Painted(tree, c.kind), c.expected);
  }
}

}  // namespace
}  // namespace mousecfg
