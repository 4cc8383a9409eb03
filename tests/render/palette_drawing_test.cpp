// The colour field is drawn as it picks: each pixel shows the colour a press there would choose.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/dui/color_palette.h"
#include "platform/render/canvas.h"
#include "render_test_support.h"

namespace mousecfg {
namespace {

TEST(PaletteDrawingTest, EachPixelOfTheFieldIsTheColourAPressThereWouldPick) {
  testing::StartDrawingOrFail();
  testing::SkinTree tree(R"(<Window size="380,220"><VerticalLayout inset="10,10,10,10">
      <ColorPalette name="Pallet" height="200"/></VerticalLayout></Window>)");
  auto* palette = tree.Find<CColorPaletteUI>("Pallet");
  palette->SetSelectColor(0xFF0000FF);  // its mark lies far from the points below
  TextEngine text;
  Canvas canvas(text, {380, 220});
  canvas.Paint(tree.manager);
  ASSERT_EQ(palette->GetPos(), (RECT{10, 10, 370, 210}));
  for (const POINT pt :
       {POINT{10, 10}, POINT{55, 40}, POINT{130, 120}, POINT{200, 200}, POINT{369, 209}, POINT{300, 60}}) {
    EXPECT_EQ(testing::PixelAt(canvas, pt), palette->ColorAtPoint(pt)) << pt.x << "," << pt.y;
  }
  const POINT mark = palette->PointOfColor(0xFF0000FF);
  EXPECT_EQ(testing::PixelAt(canvas, {mark.x - 5, mark.y}), 0xFF000000u);
  EXPECT_EQ(testing::PixelAt(canvas, {mark.x - 4, mark.y}), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace mousecfg
