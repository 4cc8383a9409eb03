// Page layouts move and re-skin the controls of a page: positions, state images cut out of the page
// images, visibility, and what a broken layout leaves of the page.
#include <gtest/gtest.h>

#include "page_layout_fixture.h"
#include "platform/dui/option.h"
#include "platform/dui/vertical_layout_ex.h"
#include "platform/fs/fs.h"
#include "ui/program_controls.h"

namespace mousecfg {
namespace {

using testing::Container;
using testing::Cut;
using testing::Layout;
using testing::Names;
using testing::PageLayoutTest;
using testing::PosOf;

// Only the exact lower-case type "button" counts as a button; "Option", "BUTTON", a number or no
// type at all take the option path and get a selected image too. pos {10,20,30,40} is a place and
// a size: 10+30 = 40 and 20+40 = 60, and that rectangle is also the cut.
TEST_F(PageLayoutTest, OptionsUnknownAndMissingTypesTakeAllFourStateImages) {
  struct Case {
    const char* name;
    Json type;  // null: no "type"
    bool selectedImage;
  };
  const Case cases[] = {
      {"option", "option", true}, {"capitalised", "Option", true}, {"upper case", "BUTTON", true},
      {"missing", nullptr, true}, {"a number", 7, true},           {"button", "button", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tree per case, so images set by an earlier case cannot decide the "button" case.
    Rebuild();
    Json entry = {{"ctrlname", "opt"}, {"pos", {10, 20, 30, 40}}};
    if (!c.type.is_null()) entry["type"] = c.type;
    Apply(Layout({entry}));
    auto* option = dynamic_cast<COptionUI*>(Find("opt"));
    EXPECT_EQ(PosOf(option), (RECT{10, 20, 40, 60}));
    EXPECT_EQ(option->GetNormalImage(), Cut("home_n.png", "10,20,40,60"));
    EXPECT_EQ(option->GetHotImage(), Cut("home_h.png", "10,20,40,60"));
    EXPECT_EQ(option->GetPushedImage(), Cut("home_d.png", "10,20,40,60"));
    // The selected image is cut from the down image, like the pushed image.
    EXPECT_EQ(option->GetSelectedImage(), c.selectedImage ? Cut("home_d.png", "10,20,40,60") : "");
  }
}

TEST_F(PageLayoutTest, AButtonIsMovedCutFromThePageImagesAndThenHidden) {
  // "visible" is the string "false", not a JSON boolean; the button is still placed and cut before
  // it is hidden.
  Apply(Layout({{{"type", "button"}, {"ctrlname", "btn"}, {"visible", "false"}, {"pos", {10, 20, 30, 40}}}}));
  const CControlUI* button = Find("btn");
  EXPECT_EQ(PosOf(button), (RECT{10, 20, 40, 60}));
  // Normal, hot and pushed come from the container's normalimage, overimage and downimage, each
  // cut at the control's rectangle.
  EXPECT_EQ(button->GetImage("normalimage"), "file='home_n.png' source='10,20,40,60'");
  EXPECT_EQ(button->GetImage("hotimage"), "file='home_h.png' source='10,20,40,60'");
  EXPECT_EQ(button->GetImage("pushedimage"), "file='home_d.png' source='10,20,40,60'");
  EXPECT_FALSE(button->IsVisible());
  EXPECT_EQ(Find("page_container")->GetBkImage(), "home_bk.png");
}

// With no "pos" nothing is placed or cut, and only a button reads "visible": "false" hides it,
// "VisNoChange" keeps it shown, and the other types stay visible.
TEST_F(PageLayoutTest, WithoutPositionOnlyAButtonTakesItsVisibility) {
  struct Case {
    const char* type;
    const char* control;
    const char* visible;
    bool visibleAfter;
  };
  const Case cases[] = {
      {"button", "btn", "false", false}, {"button", "btn", "VisNoChange", true},
      {"label", "lbl", "false", true},   {"option", "opt", "false", true},
      {"combo", "cmb", "false", true},   {"slider", "sld", "false", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.visible);
    Rebuild();
    // The thumbimage lets the slider entry be read; the other types take no image from it.
    Apply(Layout(
        {{{"type", c.type}, {"ctrlname", c.control}, {"thumbimage", "t.png"}, {"visible", c.visible}}}));
    EXPECT_EQ(Find(c.control)->IsVisible(), c.visibleAfter);
    EXPECT_EQ(PosOf(Find(c.control)), RECT{});
    EXPECT_TRUE(Find(c.control)->GetImages().empty());
  }
}

// With an empty normalimage the plain types are still placed but get no images and ignore
// "visible". Cards are placed, stay visible and are still cut, with the empty name as the normal
// image's file. The switch gets the same place and cut as in CardLayoutTest, where the card's pos
// differs.
TEST_F(PageLayoutTest, WithoutANormalPageImageOnlyCardsAreCut) {
  Json container = Container();
  container["normalimage"] = "";
  Json controls = Json::array();
  for (const auto& [type, name] :
       {std::pair{"button", "btn"}, {"label", "lbl"}, {"option", "opt"}, {"combo", "cmb"}})
    controls.push_back({{"type", type}, {"ctrlname", name}, {"visible", "false"}, {"pos", {1, 2, 3, 4}}});
  controls.push_back(
      {{"type", "optver"}, {"ctrlname", "card"}, {"visible", "false"}, {"pos", {100, 50, 120, 90}}});
  controls.push_back(
      {{"type", "optver"}, {"ctrlname", "flatcard"}, {"visible", "false"}, {"pos", {1, 2, 3, 4}}});
  Apply(Layout(controls, container));

  for (const char* name : {"btn", "lbl", "opt", "cmb"}) {
    SCOPED_TRACE(name);
    // {1,2,3,4}: 1+3 = 4 and 2+4 = 6.
    EXPECT_EQ(PosOf(Find(name)), (RECT{1, 2, 4, 6}));
    EXPECT_TRUE(Find(name)->GetImages().empty());
    EXPECT_TRUE(Find(name)->IsVisible());
  }
  // {100,50,120,90}: 100+120 = 220 and 50+90 = 140.
  EXPECT_EQ(PosOf(Find("card")), (RECT{100, 50, 220, 140}));
  EXPECT_TRUE(Find("card")->IsVisible());
  const CControlUI* card = Find("flatcard");
  EXPECT_EQ(card->GetImage("normalimage"), Cut("", "1,2,4,6"));
  EXPECT_EQ(card->GetImage("hotimage"), Cut("home_h.png", "1,2,4,6"));
  EXPECT_EQ(card->GetImage("pushedimage"), Cut("home_d.png", "1,2,4,6"));
  EXPECT_EQ(card->GetImage("selectedimage"), Cut("home_d.png", "1,2,4,6"));
  EXPECT_TRUE(card->IsVisible());
  const CControlUI* toggle = Find("switch");
  EXPECT_EQ(PosOf(toggle), (RECT{34, 9, 67, 15}));
  EXPECT_EQ(toggle->GetImage("normalimage"), Cut("", "222,47,255,53"));
  EXPECT_EQ(toggle->GetImage("hotimage"), Cut("home_h.png", "222,47,255,53"));
  EXPECT_EQ(toggle->GetImage("pushedimage"), Cut("home_d.png", "222,47,255,53"));
  EXPECT_EQ(toggle->GetImage("selectedimage"), Cut("home_d.png", "222,47,255,53"));
  EXPECT_EQ(PosOf(Find("value")), (RECT{0, 40, 40, 70}));
  EXPECT_EQ(PosOf(Find("color")), (RECT{0, 80, 40, 90}));
}

// Controls given as an object are taken in key order, so "a" (the label) comes before "b" (the
// button) and the returned names follow that order.
TEST_F(PageLayoutTest, ControlsGivenByNameAreTakenInKeyOrder) {
  const Names names = Apply(Layout({{"b", {{"type", "button"}, {"ctrlname", "btn"}, {"pos", {1, 1, 1, 1}}}},
                                    {"a", {{"type", "label"}, {"ctrlname", "lbl"}, {"pos", {2, 2, 2, 2}}}}}));
  EXPECT_EQ(names, (Names{"lbl", "btn"}));
  EXPECT_EQ(PosOf(Find("lbl")), (RECT{2, 2, 4, 4}));
  EXPECT_EQ(PosOf(Find("btn")), (RECT{1, 1, 2, 2}));
}

// Reading takes the container first, then the controls in order, and stops at the first part it
// cannot read; ApplyTo applies what was read before that point. Text in "width" stops reading
// before bkimage, so the applied container blanks the background. A missing or non-object top
// level leaves the skin's "skin_bk.png".
TEST_F(PageLayoutTest, ReadingStopsAtTheFirstBrokenPartAndAppliesWhatCameBefore) {
  const Json button = {{"type", "button"}, {"ctrlname", "btn"}, {"pos", {1, 1, 1, 1}}};
  const Json label = {{"type", "label"}, {"ctrlname", "lbl"}, {"pos", {2, 2, 2, 2}}};
  const Json option = {{"ctrlname", "opt"}, {"pos", {3, 3, 3, 3}}};
  Json noDownImage = Container();
  noDownImage.erase("downimage");
  Json textWidth = Container();
  textWidth["width"] = "800";
  struct Case {
    const char* name;
    Json layout;
    std::string background;
    Names names;
  };
  const Case cases[] = {
      {"no controls", Layout(Json::array()), "home_bk.png", {}},
      {"container without downimage", Layout({button}, noDownImage), "home_bk.png", {}},
      {"width as text: the background is never read", Layout({button}, textWidth), "", {}},
      {"a number among the controls", Layout({button, label, 3, option}), "home_bk.png", {"btn", "lbl"}},
      {"a null control is kept", Layout({button, nullptr}), "home_bk.png", {"btn", ""}},
      {"no control list", {{"Containerinfo", Container()}}, "home_bk.png", {}},
      {"no container", {{"Controlinfo", {button}}}, "skin_bk.png", {}},
      {"no object", Json::array({1, 2}), "skin_bk.png", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    EXPECT_EQ(Apply(c.layout), c.names);
    EXPECT_EQ(Find("page_container")->GetBkImage(), c.background);
    // Each named control read before the break was placed; the null entry's empty name has no
    // control to check.
    for (const std::string& name : c.names) {
      if (!name.empty()) {
        EXPECT_NE(PosOf(Find(name)), RECT{}) << name;
      }
    }
    // btn is the first control of every layout that has one, so it is untouched exactly when no
    // control was read.
    EXPECT_EQ(IsUntouched("btn"), c.names.empty());
    // opt is either absent or comes after the number 3, so it is never applied.
    EXPECT_TRUE(IsUntouched("opt"));
  }
}

// A container the skin lacks makes ApplyTo log its name and return false before touching any
// control, even though "btn" exists. Load still reports every name it read, "nowhere" included.
TEST_F(PageLayoutTest, AContainerTheSkinLacksGetsNothingButItsControlsAreStillNamed) {
  CContainerInfo info;
  info.Load(Layout({{{"type", "button"}, {"ctrlname", "btn"}, {"pos", {1, 1, 1, 1}}},
                    {{"type", "label"}, {"ctrlname", "nowhere"}, {"pos", {1, 1, 1, 1}}}},
                   Container("elsewhere")));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(info.ApplyTo(manager));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("no control \"elsewhere\""), std::string::npos);
  EXPECT_TRUE(IsUntouched("btn"));
  EXPECT_EQ(Find("page_container")->GetBkImage(), "skin_bk.png");
  EXPECT_EQ(info.GetControlNames(), (Names{"btn", "nowhere"}));
}

// A failed entry stays as one applier holding what was read before the failure. The name is read
// first, then "visible" (never for a slider, which needs a thumbimage first), then "pos", which
// must be exactly four non-boolean numbers whose edges fit an int. Fractions are cut toward zero
// before adding: {1.9,2.5,10,10.99} gives 1,2,10,10, so 1,2 to 11,12.
TEST_F(PageLayoutTest, AnEntryThatCannotBeReadIsKeptWithoutPosition) {
  struct Case {
    const char* name;
    Json entry;
    std::string control;
    // "VisNoChange" when the key is absent; "" when reading stopped before it or when the entry is
    // a slider.
    std::string visible;
    std::string posFlag;
    // Stays zero when "pos" was not read; 2147483000 + 1000 = 2147484000 is beyond an int.
    RECT rect;
  };
  const Case cases[] = {
      {"visible as a number",
       {{"ctrlname", "btn"}, {"visible", 1}, {"pos", {1, 2, 3, 4}}},
       "btn",
       "",
       "PosNotExist",
       RECT{}},
      {"three numbers",
       {{"ctrlname", "btn"}, {"visible", "true"}, {"pos", {1, 2, 3}}},
       "btn",
       "true",
       "PosNotExist",
       RECT{}},
      {"five numbers",
       {{"ctrlname", "btn"}, {"pos", {1, 2, 3, 4, 5}}},
       "btn",
       "VisNoChange",
       "PosNotExist",
       RECT{}},
      {"pos as text", {{"ctrlname", "btn"}, {"pos", "1,2,3,4"}}, "btn", "VisNoChange", "PosNotExist", RECT{}},
      {"a boolean in pos",
       {{"ctrlname", "btn"}, {"pos", {true, 2, 3, 4}}},
       "btn",
       "VisNoChange",
       "PosNotExist",
       RECT{}},
      {"right edge beyond int",
       {{"ctrlname", "btn"}, {"pos", {2147483000, 0, 1000, 10}}},
       "btn",
       "VisNoChange",
       "PosNotExist",
       RECT{}},
      {"number beyond int",
       {{"ctrlname", "btn"}, {"pos", {0, 0, 1e10, -1e10}}},
       "btn",
       "VisNoChange",
       "PosNotExist",
       RECT{}},
      {"slider without thumb",
       {{"type", "slider"}, {"ctrlname", "sld"}, {"pos", {1, 2, 3, 4}}},
       "sld",
       "",
       "PosNotExist",
       RECT{}},
      {"no name", {{"visible", "true"}, {"pos", {1, 2, 3, 4}}}, "", "", "PosNotExist", RECT{}},
      {"fractions cut toward zero",
       {{"ctrlname", "btn"}, {"pos", {1.9, 2.5, 10, 10.99}}},
       "btn",
       "VisNoChange",
       "",
       RECT{1, 2, 11, 12}},
      {"slider never reads visible",
       {{"type", "slider"},
        {"ctrlname", "sld"},
        {"thumbimage", "t.png"},
        {"visible", 5},
        {"pos", {1, 2, 3, 4}}},
       "sld",
       "",
       "",
       RECT{1, 2, 4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Json entry = c.entry;
    // Entries without a type are read as buttons.
    if (!entry.contains("type")) entry["type"] = "button";
    CContainerInfo info;
    info.Load(Layout({entry}));
    // The broken entry is kept, not dropped: there is still exactly one applier.
    ASSERT_EQ(info.GetAppliers().size(), 1u);
    const CControlAttributes& read = *info.GetAppliers()[0];
    EXPECT_EQ(read.GetName(), c.control);
    EXPECT_EQ(read.GetVisible(), c.visible);
    EXPECT_EQ(read.GetPosFlag(), c.posFlag);
    EXPECT_EQ(read.GetRect(), c.rect);
    EXPECT_TRUE(info.ApplyTo(manager));
    if (!c.control.empty()) {
      // An unread pos leaves the fixed place at zero.
      EXPECT_EQ(PosOf(Find(c.control)), c.rect);
      EXPECT_TRUE(Find(c.control)->IsVisible());  // an unreadable "visible" hides nothing
    }
  }
}

// A cut names its file between single quotes, so a quote in a page image name cuts no image for
// any control. This is logged once for the layout, not once per control, and the places and the
// button's hiding still apply.
TEST_F(PageLayoutTest, APageImageNameWithAQuoteCutsNoImagesAndIsLoggedOnce) {
  Json container = Container();
  container["normalimage"] = "a'b.png";
  CContainerInfo info;
  ::testing::internal::CaptureStderr();
  info.Load(Layout({{{"type", "button"}, {"ctrlname", "btn"}, {"visible", "false"}, {"pos", {1, 2, 3, 4}}},
                    {{"type", "optver"}, {"ctrlname", "card"}, {"pos", {5, 6, 7, 8}}}},
                   container));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  ASSERT_TRUE(info.ApplyTo(manager));
  EXPECT_EQ(PosOf(Find("btn")), (RECT{1, 2, 4, 6}));
  EXPECT_FALSE(Find("btn")->IsVisible());
  EXPECT_EQ(PosOf(Find("card")), (RECT{5, 6, 12, 14}));
  EXPECT_EQ(PosOf(Find("switch")), (RECT{34, 9, 67, 15}));
  for (const char* name : {"btn", "card", "switch"}) EXPECT_TRUE(Find(name)->GetImages().empty()) << name;
}

// A non-ASCII name is found and cut like any other: {3,3,3,3} gives 3,3 to 6,6.
TEST_F(PageLayoutTest, AControlWithAChineseNameIsFound) {
  EXPECT_EQ(Apply(Layout({{{"type", "button"}, {"ctrlname", "键_1"}, {"pos", {3, 3, 3, 3}}}})),
            (Names{"键_1"}));
  EXPECT_EQ(PosOf(Find("键_1")), (RECT{3, 3, 6, 6}));
  EXPECT_EQ(Find("键_1")->GetImage("normalimage"), Cut("home_n.png", "3,3,6,6"));
}

// Runs each page layout fuzz seed as a plain test; the count check fails the test if the folder is
// empty.
TEST_F(PageLayoutTest, EveryTestLayoutRunsThroughTheWholePath) {
  const fs::path seeds = fs::path(MOUSECFG_TEST_FIXTURES) / "../fuzz/seeds/page_layout";
  int count = 0;
  for (const auto& seed : fs::directory_iterator(seeds)) {
    SCOPED_TRACE(seed.path().filename().string());
    RunPageLayoutInput(*ReadWholeFile(seed.path()));
    ++count;
  }
  EXPECT_GT(count, 0);
}

TEST(CardLayoutTest, TheCardEntryPlacesItsPartsInsideASelectableCard) {
  // Lets the builder make the program's own tags through CreateProgramControl, the
  // VerticalLayoutEx card among them.
  struct ProgramTags : IDialogBuilderCallback {
    CControlUI* CreateControl(std::string_view className) override { return CreateProgramControl(className); }
  } tags;
  CPaintManagerUI manager;
  manager.AttachDialog(CDialogBuilder().CreateFromString(
      R"(<Window size="400,300"><Container name="page_container"><VerticalLayoutEx name="card" float="true" group="cards">
           <Option name="switch"/><Label name="value"/><Label name="color"/>
         </VerticalLayoutEx></Container></Window>)",
      &tags, &manager));
  CContainerInfo info;
  // {100,50,220,150}: 100+220 = 320 and 50+150 = 200.
  info.Load(Layout(Json::array({{{"type", "optver"}, {"ctrlname", "card"}, {"pos", {100, 50, 220, 150}}}})));
  info.ApplyTo(manager);
  auto* card = dynamic_cast<CVerticalLayoutExUI*>(manager.FindControl("card"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(PosOf(card), (RECT{100, 50, 320, 200}));  // a place and a size
  struct Part {
    const char* name;
    RECT pos;
  };
  for (const Part& part :
       {Part{"switch", {34, 9, 67, 15}}, Part{"value", {0, 40, 40, 70}}, Part{"color", {0, 80, 40, 90}}}) {
    CControlUI* control = manager.FindControl(part.name);
    EXPECT_EQ(control->GetParent(), card) << part.name;
    EXPECT_EQ(PosOf(control), part.pos) << part.name;
  }
  // Cut from home_d.png, the downimage of the default Container() that Layout uses.
  EXPECT_EQ(manager.FindControl("switch")->GetImage("selectedimage"), Cut("home_d.png", "222,47,255,53"));
}

}  // namespace
}  // namespace mousecfg
