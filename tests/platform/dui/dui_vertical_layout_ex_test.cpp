// The selectable card: an option of a group that holds child controls.
#include <gtest/gtest.h>

#include <memory>

#include "platform/dui/dialog_builder.h"
#include "platform/dui/draw_list.h"
#include "platform/dui/dui_test_support.h"
#include "platform/dui/vertical_layout_ex.h"

namespace mousecfg {
namespace {

using testing::NotifyLog;

class CardTags : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(std::string_view className) override {
    return className == "VerticalLayoutEx" ? new CVerticalLayoutExUI : nullptr;
  }
};

// Two cards of the group "cards" side by side, the first selected, each with children.
struct CardSkin {
  explicit CardSkin(const std::string& cards) {
    CardTags tags;
    manager.AttachDialog(CDialogBuilder().CreateFromString(
        R"(<Window size="300,100"><HorizontalLayout>)" + cards + "</HorizontalLayout></Window>", &tags,
        &manager));
    manager.AddNotifier(&log);
    manager.EnsureLayout();
  }
  CVerticalLayoutExUI* Card(std::string_view name) {
    return dynamic_cast<CVerticalLayoutExUI*>(manager.FindControl(name));
  }
  void ClickAt(POINT pt) {
    LRESULT r = 0;
    manager.MessageHandler(WM_LBUTTONDOWN, 1, MakePointParam(pt.x, pt.y), r);
    manager.MessageHandler(WM_LBUTTONUP, 0, MakePointParam(pt.x, pt.y), r);
  }
  CPaintManagerUI manager;
  NotifyLog log;
};

constexpr const char* kTwoCards = R"(
  <VerticalLayoutEx name="one" width="100" height="100" group="cards" selected="true" inset="5,6,0,0"
      selectedimage="sel.png" normalimage="normal.png">
    <Control name="small" maxwidth="20" maxheight="10"/>
    <Label name="big" maxwidth="40" maxheight="30" text="x"/>
  </VerticalLayoutEx>
  <VerticalLayoutEx name="two" width="100" height="100" group="cards" vscrollbar="true" hscrollbar="true"
      selectedimage="sel.png" normalimage="normal.png">
    <Label name="label2" text="two" maxwidth="20" maxheight="10"/>
  </VerticalLayoutEx>)";

TEST(SelectableCardTest, AClickSelectsOneCardOfTheGroupAndDeselectsTheOther) {
  CardSkin skin(kTwoCards);
  ASSERT_TRUE(skin.Card("one")->IsSelected());
  skin.ClickAt({150, 50});  // beside the second card's label
  EXPECT_TRUE(skin.Card("two")->IsSelected());
  EXPECT_FALSE(skin.Card("one")->IsSelected());
  EXPECT_EQ(std::count(skin.log.entries.begin(), skin.log.entries.end(), "selectchanged:two"), 1);
  EXPECT_EQ(std::count(skin.log.entries.begin(), skin.log.entries.end(), "selectchanged:one"), 0);
  EXPECT_EQ(skin.manager.GetOptionGroup("cards").size(), 2u);
}

TEST(SelectableCardTest, ChildrenLieAtTheClientAreasTopLeftOneOverTheOther) {
  CardSkin skin(kTwoCards);
  EXPECT_EQ(skin.manager.FindControl("small")->GetPos(), (RECT{5, 6, 25, 16}));
  EXPECT_EQ(skin.manager.FindControl("big")->GetPos(), (RECT{5, 6, 45, 36}));
  EXPECT_EQ(skin.manager.FindSubControlByName(skin.Card("one"), "big"), skin.manager.FindControl("big"));
  EXPECT_EQ(skin.manager.FindControl("big")->GetParent(), skin.Card("one"));
}

TEST(SelectableCardTest, ACardNeverScrolls) {
  CardSkin skin(kTwoCards);
  EXPECT_EQ(skin.Card("two")->ChildCount(), 1);  // no bar among its children
  DrawList drawn;
  skin.manager.Paint(drawn, {100, 0, 200, 100});
  for (const std::string& line : drawn.Lines()) EXPECT_EQ(line.find("scroll"), std::string::npos) << line;
}

TEST(SelectableCardTest, AnswersTheInterfacesOfACardButNotThoseOfItsBases) {
  CVerticalLayoutExUI card;
  struct Case {
    const char* name;
    void* expected;
  };
  for (const Case& c :
       {Case{"IContainer", &card}, Case{"icontainer", &card}, Case{"CVerticalLayoutExUI", &card},
        Case{"COptionUI", static_cast<COptionUI*>(&card)}, Case{"Control", &card}, Case{"Option", nullptr},
        Case{"Button", nullptr}, Case{"Label", nullptr}, Case{"Container", nullptr}})
    EXPECT_EQ(card.GetInterface(c.name), c.expected) << c.name;
  EXPECT_EQ(card.GetClass(), "ContainerUI");
}

TEST(SelectableCardTest, ASelectedCardPaintsItsSelectedImageBeforeItsChildren) {
  CardSkin skin(kTwoCards);
  DrawList drawn;
  skin.manager.Paint(drawn, {0, 0, 100, 100});
  const std::vector<std::string> lines = drawn.Lines();
  const auto selected = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.find("image sel.png") == 0; });
  const auto child =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("text 'x'") == 0; });
  ASSERT_NE(selected, lines.end());
  ASSERT_NE(child, lines.end());
  EXPECT_LT(selected - lines.begin(), child - lines.begin());
  EXPECT_NE(std::find(selected, child, "clip 5,6,100,100"), child);  // the children inside the client area
}

TEST(SelectableCardTest, WithoutMouseChildTheCardTakesClicksOverItsChildren) {
  CardSkin skin(
      R"(<VerticalLayoutEx name="one" group="g" mousechild="false"><Button name="b"/></VerticalLayoutEx>)");
  EXPECT_EQ(skin.manager.FindControl(POINT{10, 10}), skin.Card("one"));
  skin.Card("one")->SetMouseChildEnabled(true);
  EXPECT_EQ(skin.manager.FindControl(POINT{10, 10}), skin.manager.FindControl("b"));
}

}  // namespace
}  // namespace mousecfg
