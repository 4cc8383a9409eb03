// The key page: selecting a key by its button or its mark, the highlight it gets, and how the
// keys look again once the pointer leaves a control.
#include <gtest/gtest.h>

#include "mouse_page/page_bench.h"
#include "platform/dui/option.h"

namespace mousecfg {
namespace {

constexpr DWORD kHighlightColour = 0xFFFFFFFF;  // the bench skin's selected colour of key 0's button

// Each key's plain hot text colour in the bench skin: key 5 gives 0xFF100000 + 5 = 0xFF100005.
DWORD PlainColour(int key) { return 0xFF100000u + static_cast<DWORD>(key); }
// Example: key 3 highlighted gives "mark3_on.png", not highlighted "mark3_off.png".
std::string MarkImage(int key, bool highlighted) {
  return "mark" + std::to_string(key) + (highlighted ? "_on.png" : "_off.png");
}

class KeyPageTest : public PageTest {
 protected:
  KeyPageTest() { Start(); }

  COptionUI* Button(int key) { return ControlAs<COptionUI>(KeyButtonName(key)); }
  COptionUI* Mark(int key) { return ControlAs<COptionUI>("btn_MouseKey_Mark" + std::to_string(key)); }
  // Keys 0 to 12 count as highlighted only if the button is selected with all three text colours
  // set to the highlight and the mark's selected, hot and pushed images are all its _on image;
  // keys above 12 have no mark, so their button alone decides.
  bool Highlighted(int key) {
    const COptionUI* button = Button(key);
    const bool buttonOn = button->IsSelected() && button->GetSelectedTextColor() == kHighlightColour &&
                          button->GetHotTextColor() == kHighlightColour &&
                          button->GetPushedTextColor() == kHighlightColour;
    if (key > 12) return buttonOn;
    const COptionUI* mark = Mark(key);
    return buttonOn && mark->GetSelectedImage() == MarkImage(key, true) &&
           mark->GetHotImage() == MarkImage(key, true) && mark->GetPushedImage() == MarkImage(key, true);
  }
};

TEST_F(KeyPageTest, ClickingAMarkSelectsItsKeyAndOpensTheChooserForItsButton) {
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_Mark3"));
  EXPECT_EQ(page.currentKey, 3);
  EXPECT_EQ(page.selectedKeyControl, Button(3));
  EXPECT_TRUE(Highlighted(3));
  EXPECT_TRUE(Mark(3)->IsSelected());
  EXPECT_EQ(ShownItem(), "ItemValue4_Backward") << "key 3's function";
  EXPECT_TRUE(Control("ver_mousekeysel")->IsOwnVisible());
  EXPECT_FALSE(Control("ver_mousehid")->IsOwnVisible());
}

// Key 15 has no mark, so none of marks 0 to 12 is selected or given a hot image.
TEST_F(KeyPageTest, AKeyWithoutAMarkLeavesTheMarksAlone) {
  ASSERT_TRUE(ui.Click(window, "btn_MouseKey_Click15"));
  EXPECT_EQ(page.currentKey, 15);
  EXPECT_TRUE(Highlighted(15));
  EXPECT_EQ(ShownItem(), "ItemValue36_Mute") << "key 15's function";
  for (int n = 0; n <= 12; ++n) {
    EXPECT_FALSE(Mark(n)->IsSelected()) << n;
    EXPECT_EQ(Mark(n)->GetHotImage(), "") << n;
  }
}

// A click notification from a control outside the skin goes straight to page.Notify; the current
// key is preset to 7 so a name that selects nothing leaves 7. Click25 and Mark20 leave 7, Click19
// gives 19, Mark12 gives 12, and names without a number give key 0.
TEST_F(KeyPageTest, TheKeyOfAControlNameIsItsNumberUpToNineteen) {
  struct Case {
    const char* name;
    std::optional<int> key;  // nullopt: nothing is selected
  };
  for (const Case& c : {Case{"btn_MouseKey_Click25", std::nullopt}, Case{"btn_MouseKey_Mark20", std::nullopt},
                        Case{"btn_MouseKey_Click19", 19}, Case{"btn_MouseKey_Mark12", 12},
                        Case{"btn_MouseKey_Click", 0}, Case{"btn_MouseKey_MarkX", 0}}) {
    SCOPED_TRACE(c.name);
    PageBench bench;
    bench.Start();
    bench.page.currentKey = 7;
    COptionUI sender;  // a control of that name, outside the skin
    sender.SetName(c.name);
    TNotifyUI click;
    click.sType = "click";
    click.pSender = &sender;
    bench.page.Notify(click);
    EXPECT_EQ(bench.page.currentKey, c.key.value_or(7));
    EXPECT_EQ(bench.ShownTab() >= 0, c.key.has_value()) << "the chooser was opened";
    EXPECT_EQ(bench.Control("ver_mousekeysel")->IsOwnVisible(), c.key.has_value());
  }
}

TEST_F(KeyPageTest, LeavingAControlRestoresThePlainLookOfEveryKeyButTheCurrentOne) {
  // Key 2 is current. Marks and buttons are each one option group of the bench skin, so the twin
  // checked for the control left takes the check from the current key's.
  struct Case {
    const char* name;
    bool panelShown;
    const char* left;
    std::optional<int> checkedMark;
    std::optional<int> checkedButton;
  };
  for (const Case& c : {Case{"panel shown, key 5's button left", true, "btn_MouseKey_Click5", 5, 2},
                        Case{"panel shown, key 6's mark left", true, "btn_MouseKey_Mark6", 2, 6},
                        Case{"panel hidden", false, "btn_Mouse_Apply", std::nullopt, std::nullopt}}) {
    SCOPED_TRACE(c.name);
    PageBench bench;
    bench.Start();
    ASSERT_TRUE(bench.ui.Click(bench.window, "btn_MouseKey_Click2"));
    // Hiding the panel leaves no key current, so every key gets its plain look.
    if (!c.panelShown) bench.page.SetControlVisible("ver_mousekeysel", false);
    bench.window.GetPaintManager().SendNotify(bench.Control(c.left), "mouseleave");
    for (int n = 0; n <= 12; ++n) {
      SCOPED_TRACE(n);
      const auto* button = bench.ControlAs<COptionUI>(KeyButtonName(n));
      const auto* mark = bench.ControlAs<COptionUI>("btn_MouseKey_Mark" + std::to_string(n));
      // Only key 2, and only while the panel is shown, keeps the highlight colour and the _on mark
      // image.
      const bool current = c.panelShown && n == 2;
      EXPECT_EQ(button->GetHotTextColor(), current ? kHighlightColour : PlainColour(n));
      EXPECT_EQ(mark->GetHotImage(), MarkImage(n, current));
      // An empty optional never equals n, so in the hidden-panel case no mark and no button may be
      // checked.
      EXPECT_EQ(mark->IsSelected(), c.checkedMark == n);
      EXPECT_EQ(button->IsSelected(), c.checkedButton == n);
    }
  }
}

}  // namespace
}  // namespace mousecfg
