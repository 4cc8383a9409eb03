// The skins' state images as the plain controls show them: a colour swatch (a button whose colour
// the program sets) keeps its colour under the pointer and when disabled, the state image only
// tinting it.
#include <gtest/gtest.h>

#include "platform/dui/button.h"
#include "platform/dui/container.h"
#include "platform/dui/draw_list.h"
#include "resources/built_skin.h"

namespace mousecfg {
namespace {

using testing::BuiltSkin;
using testing::kSkinFolders;

TEST(ControlLooksTest, AColourSwatchKeepsItsColourUnderThePointerAndWhenDisabled) {
  struct Swatch {
    const char* file;
    const char* name;
  };
  const Swatch swatches[] = {
      {"MainWnd.xml", "btn_MouseAdv_Color0"},
      {"MainWnd.xml", "btn_MouseLed_ColVal0"},
      {"popcolor.xml", "def_color0"},
  };
  constexpr DWORD kColour = 0xFFE0463A;
  const RECT place{0, 0, 40, 24};
  const std::string fill = "fill 0,0,40,24 #FFE0463A";
  for (const char* folder : kSkinFolders) {
    for (const Swatch& swatch : swatches) {
      SCOPED_TRACE(std::string(folder) + " " + swatch.name);
      BuiltSkin skin(folder, swatch.file);
      ASSERT_TRUE(skin.Built()) << skin.Error();
      auto* button = skin.Find<CButtonUI>(swatch.name);
      ASSERT_NE(button, nullptr);
      button->SetBkColor(kColour);
      button->SetPos(place, false);
      TEventUI enter;
      enter.Type = UiEvent::MouseEnter;
      button->DoEvent(enter);
      DrawList hot;
      button->DoPaint(hot, place);
      EXPECT_EQ(hot.LinesOf("fill"), std::vector<std::string>{fill});
      EXPECT_EQ(hot.LinesOf("image"), std::vector<std::string>{"image Home/controls/hover.png 0,0,40,24"});
      button->SetEnabled(false);
      DrawList disabled;
      button->DoPaint(disabled, place);
      EXPECT_EQ(disabled.LinesOf("fill"), std::vector<std::string>{fill});
      EXPECT_EQ(disabled.LinesOf("image"), std::vector<std::string>{"image Home/controls/dim.png 0,0,40,24"});
    }
  }
}

// A white swatch stays visible on the light skin, a black one on the dark skin.
TEST(ControlLooksTest, EveryColourSwatchOfTheMousePageHasAOnePixelBorderThatIsNoSwatchColour) {
  const RECT place{0, 0, 40, 24};
  for (const char* folder : kSkinFolders) {
    BuiltSkin skin(folder, "MainWnd.xml");
    ASSERT_TRUE(skin.Built()) << skin.Error();
    std::vector<std::string> names;
    for (int k = 0; k < 8; ++k) names.push_back("btn_MouseAdv_Color" + std::to_string(k));
    for (int k = 0; k < 7; ++k) names.push_back("btn_MouseLed_ColVal" + std::to_string(k));
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(folder) + " " + name);
      auto* button = skin.Find<CButtonUI>(name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->GetBorderSize(), 1);
      EXPECT_NE(button->GetBorderColor() & 0xFFFFFF, 0xFFFFFFu);
      EXPECT_NE(button->GetBorderColor() & 0xFFFFFF, 0x000000u);
      button->SetPos(place, false);
      DrawList drawn;
      button->DoPaint(drawn, place);
      EXPECT_EQ(drawn.LinesOf("border").size(), 1u);
    }
  }
}

// The status line of a write: its text has the room of its font inside the window's status bar.
TEST(ControlLooksTest, TheApplyingTextLiesWholeInsideTheStatusBar) {
  constexpr int kFontLineHeight = 16;  // the default 13-pixel font's line
  for (const char* folder : kSkinFolders) {
    SCOPED_TRACE(folder);
    BuiltSkin skin(folder, "MainWnd.xml");
    ASSERT_TRUE(skin.Built()) << skin.Error();
    CControlUI* text = skin.Manager().FindControl("text_apply");
    CControlUI* bar = skin.Manager().FindControl("mainwnd_status");
    ASSERT_TRUE(text && bar);
    text->SetVisible(true);
    skin.Manager().EnsureLayout();
    const RECT shown = text->GetPos();
    const RECT around = bar->GetPos();
    EXPECT_GE(shown.Height(), kFontLineHeight);
    const RECT inset = dynamic_cast<CContainerUI*>(bar)->GetInset();
    EXPECT_TRUE(shown.top >= around.top + inset.top && shown.bottom <= around.bottom - inset.bottom)
        << "clipped by the bar's inner area";
    EXPECT_LE(around.bottom, skin.Manager().GetInitSize().cy) << "below the window";
  }
}

}  // namespace
}  // namespace mousecfg
