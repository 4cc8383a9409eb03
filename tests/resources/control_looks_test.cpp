// The skins' state images as the plain controls show them: a colour swatch (a button whose colour
// the program sets) keeps its colour under the pointer and when disabled, the state image only
// tinting it.
#include <gtest/gtest.h>

#include "platform/dui/button.h"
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

}  // namespace
}  // namespace mousecfg
