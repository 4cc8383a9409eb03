// What the controls notify, and when.
#include <gtest/gtest.h>

#include "dui_test_support.h"
#include "platform/dui/edit.h"
#include "platform/dui/list.h"
#include "platform/dui/option.h"
#include "platform/dui/progress.h"

namespace mousecfg {
namespace {

using testing::BuiltSkin;
using Log = std::vector<std::string>;

// kOptions is the shared skin. Options a and b form group g with a selected, free has no group,
// and there is a check box, an edit, a slider, a progress bar, and a combo and a list with two
// items each. Every test builds a fresh skin from it.
constexpr const char* kOptions = R"(<Window size="300,200"><VerticalLayout>
    <Option name="a" group="g" height="20" selected="true"/><Option name="b" group="g" height="20"/>
    <Option name="free" height="20"/><CheckBox name="chk" height="20"/>
    <Edit name="edit" height="20"/><Slider name="slider" height="20"/><Progress name="progress" height="20"/>
    <Combo name="combo" height="20"><ListLabelElement name="c0" text="zero"/><ListLabelElement name="c1" text="one"/></Combo>
    <List name="list"><ListLabelElement name="l0"/><ListLabelElement name="l1"/></List>
  </VerticalLayout></Window>)";

// Left press and release at the centre of a control, straight into the paint manager.
void PressAndRelease(BuiltSkin& skin, const char* name) {
  // The press lands at the centre of the control's laid-out rectangle, with wParam 1 (left button
  // down) for the press and 0 for the release.
  const POINT pt = skin.Find(name)->GetPos().Centre();
  LRESULT r = 0;
  skin.manager.MessageHandler(WM_LBUTTONDOWN, 1, MakePointParam(pt.x, pt.y), r);
  skin.manager.MessageHandler(WM_LBUTTONUP, 0, MakePointParam(pt.x, pt.y), r);
}

// Selecting b is expected to log selectchanged:b before Selected returns, with no queue
// processing.
TEST(NotifyTest, ASynchronousNotificationIsHandledBeforeTheCallReturns) {
  BuiltSkin skin(kOptions);
  skin.Find<COptionUI>("b")->Selected(true);
  EXPECT_EQ(skin.log.entries, (Log{"selectchanged:b"}));
}

TEST(NotifyTest, AnAsynchronousNotificationWaitsForTheQueue) {
  BuiltSkin skin(kOptions);
  // The final true queues the notification instead of delivering it, so nothing is logged until
  // ProcessAsyncNotifications runs.
  skin.manager.SendNotify(skin.Find("a"), "EditFoucs", 0, 0, true);
  EXPECT_TRUE(skin.log.entries.empty());
  skin.manager.ProcessAsyncNotifications();
  EXPECT_EQ(skin.log.entries, (Log{"EditFoucs:a"}));
}

TEST(NotifyTest, QueuedNotificationsOfADeletedControlAreDropped) {
  BuiltSkin skin(kOptions);
  skin.manager.SendNotify(skin.Find("free"), "later", 0, 0, true);
  // Removing the control from its parent before the queue runs is expected to discard its pending
  // notification.
  static_cast<CContainerUI*>(skin.Find("free")->GetParent())->Remove(skin.Find("free"));
  skin.manager.ProcessAsyncNotifications();
  EXPECT_TRUE(skin.log.entries.empty());
}

TEST(NotifyTest, ClickComesBeforeTheToggle) {
  BuiltSkin skin(kOptions);
  std::vector<bool> stateAtClick;
  // Recorder is a second notifier. It stores the sender's IsSelected at each click, which shows
  // whether the toggle happened before the click was reported.
  struct Recorder : INotifyUI {
    std::vector<bool>* states;
    void Notify(TNotifyUI& msg) override {
      if (msg.sType == "click") states->push_back(dynamic_cast<COptionUI*>(msg.pSender)->IsSelected());
    }
  } recorder;
  recorder.states = &stateAtClick;
  skin.manager.AddNotifier(&recorder);
  PressAndRelease(skin, "chk");
  PressAndRelease(skin, "b");
  // A check box press logs focus, click, then selectchanged. Pressing b afterwards first takes
  // focus away from chk.
  EXPECT_EQ(skin.log.entries, (Log{"setfocus:chk", "click:chk", "selectchanged:chk", "killfocus:chk",
                                   "setfocus:b", "click:b", "selectchanged:b"}));
  // Both recorded states are false, so neither control had toggled yet when its click arrived.
  EXPECT_EQ(stateAtClick, (std::vector<bool>{false, false}));
  EXPECT_TRUE(skin.Find<CCheckBoxUI>("chk")->GetCheck());
}

// SelectCase holds an action, the log it must leave, and which of a, b, free and chk end up
// selected.
struct SelectCase {
  const char* what;
  std::function<void(BuiltSkin&)> act;
  Log expected;
  std::vector<const char*> selectedAfter;  // of a, b, free, chk
};

class OptionRules : public ::testing::TestWithParam<SelectCase> {};

TEST_P(OptionRules, OnlyRealChangesNotify) {
  BuiltSkin skin(kOptions);
  GetParam().act(skin);
  EXPECT_EQ(skin.log.entries, GetParam().expected);
  std::vector<const char*> selected;
  // The names are checked in the fixed order a, b, free, chk, which is the order selectedAfter
  // uses.
  for (const char* name : {"a", "b", "free", "chk"})
    if (skin.Find<COptionUI>(name)->IsSelected()) selected.push_back(name);
  // Both sides are turned into strings so the names are compared by content, not by pointer.
  EXPECT_EQ(std::vector<std::string>(selected.begin(), selected.end()),
            std::vector<std::string>(GetParam().selectedAfter.begin(), GetParam().selectedAfter.end()));
}

// Selecting the already selected a logs nothing. Selecting b deselects a without an entry for a.
// Deselecting a leaves group g with nothing selected. Selected with false as its second argument
// changes the state silently. Pressing the already selected a logs only focus and click.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionRules,
    ::testing::Values(SelectCase{"selecting the selected option",
                                 [](BuiltSkin& s) { s.Find<COptionUI>("a")->Selected(true); },
                                 {},
                                 {"a"}},
                      SelectCase{"a group mate is deselected silently",
                                 [](BuiltSkin& s) { s.Find<COptionUI>("b")->Selected(true); },
                                 {"selectchanged:b"},
                                 {"b"}},
                      SelectCase{"deselecting a grouped option sends nothing",
                                 [](BuiltSkin& s) { s.Find<COptionUI>("a")->Selected(false); },
                                 {},
                                 {}},
                      SelectCase{"an ungrouped option notifies both ways",
                                 [](BuiltSkin& s) {
                                   s.Find<COptionUI>("free")->Selected(true);
                                   s.Find<COptionUI>("free")->Selected(false);
                                 },
                                 {"selectchanged:free", "selectchanged:free"},
                                 {"a"}},
                      SelectCase{"a check box notifies both ways",
                                 [](BuiltSkin& s) {
                                   s.Find<CCheckBoxUI>("chk")->SetCheck(true);
                                   s.Find<CCheckBoxUI>("chk")->SetCheck(false);
                                 },
                                 {"selectchanged:chk", "selectchanged:chk"},
                                 {"a"}},
                      SelectCase{"asked not to notify",
                                 [](BuiltSkin& s) { s.Find<COptionUI>("b")->Selected(true, false); },
                                 {},
                                 {"b"}},
                      SelectCase{"clicking the selected grouped option only clicks",
                                 [](BuiltSkin& s) { PressAndRelease(s, "a"); },
                                 {"setfocus:a", "click:a"},
                                 {"a"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Group members are expected in skin order, even when one is nested in another layout. Options of
// group h are not included.
TEST(NotifyTest, GroupMembersComeInDocumentOrder) {
  BuiltSkin skin(R"(<Window><VerticalLayout><Option name="x" group="g"/><HorizontalLayout>
      <Option name="y" group="g"/></HorizontalLayout><Option name="z" group="g"/><Option name="other" group="h"/>
      </VerticalLayout></Window>)");
  std::vector<std::string> names;
  for (CControlUI* c : skin.manager.GetOptionGroup("g")) names.emplace_back(c->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
}

// Values set from code (edit text, slider and progress values) log nothing, and the slider keeps
// the 40 it was given.
TEST(NotifyTest, ProgrammaticValuesAreSilent) {
  BuiltSkin skin(kOptions);
  skin.Find("edit")->SetText("12");
  skin.Find<CSliderUI>("slider")->SetValue(40);
  skin.Find<CProgressUI>("progress")->SetValue(70);
  EXPECT_TRUE(skin.log.entries.empty());
  EXPECT_EQ(skin.Find<CSliderUI>("slider")->GetValue(), 40);
}

// The first SelectItem(1) logs an entry. Repeating it changes nothing and logs nothing.
// SelectItem(0, false, false) moves the combo to item 0, shown as "zero", without logging. The
// list logs for 0, then SelectItem(-1) clears it silently.
TEST(NotifyTest, SelectItemNotifiesOnlyARealChange) {
  BuiltSkin skin(kOptions);
  auto* combo = skin.Find<CComboUI>("combo");
  auto* list = skin.Find<CListUI>("list");
  combo->SelectItem(1);
  combo->SelectItem(1);
  combo->SelectItem(0, false, false);
  list->SelectItem(0);
  list->SelectItem(-1);
  EXPECT_EQ(skin.log.entries, (Log{"itemselect:combo", "itemselect:list"}));
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(combo->GetText(), "zero");
  EXPECT_EQ(list->GetCurSel(), -1);
}

TEST(NotifyTest, PressingAListItemSelectsItThenReportsTheClick) {
  BuiltSkin skin(kOptions);
  // Pressing l1 gives it focus, then the list logs the selection, and only after that the item
  // reports its click.
  PressAndRelease(skin, "l1");
  EXPECT_EQ(skin.log.entries, (Log{"setfocus:l1", "itemselect:list", "itemclick:l1"}));
  EXPECT_EQ(skin.Find<CListUI>("list")->GetCurSel(), 1);
}

TEST(NotifyTest, HiddenAncestorHidesAndAttributeNamesIgnoreCase) {
  // The attribute names here use mixed case on purpose, and the test expects them to be read the
  // same as the lower-case names.
  BuiltSkin skin(R"(<Window SIZE="100,100"><VerticalLayout Name="outer" VISIBLE="false">
      <HorizontalLayout><Label NAME="deep" Text="Hi" HEIGHT="12"/></HorizontalLayout></VerticalLayout></Window>)");
  CControlUI* deep = skin.Find("deep");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->GetText(), "Hi");
  EXPECT_EQ(deep->GetFixedHeight(), 12);
  // deep is hidden only because its ancestor outer is. Showing outer is expected to make deep
  // visible without touching deep itself.
  EXPECT_FALSE(deep->IsVisible());
  skin.Find("outer")->SetVisible(true);
  EXPECT_TRUE(deep->IsVisible());
}

}  // namespace
}  // namespace mousecfg
