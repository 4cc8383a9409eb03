// The key marks of each shipped skin draw their look from the key page's images: a ring on the
// page's ground, a dot in it while the pointer is over the mark, and a filled ring with a white
// dot once the mark's key is chosen.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/dui/option.h"
#include "platform/fs/fs.h"
#include "platform/render/canvas.h"
#include "render_test_support.h"

namespace mousecfg {
namespace {

TEST(KeyMarksTest, EachSkinsMarksShowTheirStatesFromThePageImages) {
  testing::StartDrawingOrFail();
  constexpr DWORD kChosen = 0xFF2F5FD8;
  struct Skin {
    const char* folder;
    DWORD plain;  // the middle of a mark nobody points at
    DWORD over;   // the ring's ground under the pointer
  };
  for (const Skin& skin :
       {Skin{"res_black", 0xFF18191D, 0xFF2C2D33}, Skin{"res_white", 0xFFF4F5F7, 0xFFE3E5EA}}) {
    SCOPED_TRACE(skin.folder);
    CPaintManagerUI::SetResourcePath(fs::path(MOUSECFG_SOURCE_RES) / skin.folder);
    testing::SkinTree tree(R"(<Window size="990,560"><Include source="mousekey.xml"/></Window>)");
    auto* mark = tree.Find<COptionUI>("btn_MouseKey_Mark0");
    ASSERT_NE(mark, nullptr);
    TextEngine text;
    const auto paint = [&](auto check) {
      Canvas canvas(text, {990, 560});
      canvas.Paint(tree.manager);
      const RECT r = mark->GetPos();
      const POINT centre = r.Centre();
      check(testing::PixelAt(canvas, centre), testing::PixelAt(canvas, {centre.x + 6, centre.y}),
            testing::PixelAt(canvas, {r.left + 2, r.top}));
    };
    paint([&](Uint32 middle, Uint32 ground, Uint32 corner) {
      EXPECT_EQ(middle, skin.plain);
      EXPECT_EQ(ground, skin.plain);
      EXPECT_NE(corner, kChosen) << "round, not a square";
    });
    TEventUI enter;
    enter.Type = UiEvent::MouseEnter;
    mark->DoEvent(enter);
    paint([&](Uint32 middle, Uint32 ground, Uint32) {
      EXPECT_EQ(middle, kChosen);
      EXPECT_EQ(ground, skin.over);
    });
    TEventUI leave;
    leave.Type = UiEvent::MouseLeave;
    mark->DoEvent(leave);
    mark->Selected(true, false);
    paint([&](Uint32 middle, Uint32 ground, Uint32) {
      EXPECT_EQ(middle, 0xFFFFFFFFu);
      EXPECT_EQ(ground, kChosen);
    });
  }
}

}  // namespace
}  // namespace mousecfg
