// Image strings drawn by the software renderer, pixel for pixel against committed pictures
// (MOUSECFG_UPDATE_PICTURES=1 writes them anew after a deliberate change).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fs/fs.h"
#include "platform/render/canvas.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

namespace mousecfg {
namespace {

// Committed reference pictures live in the fixtures' "render" folder, one PNG per case, named
// after the case.
const std::filesystem::path kPictures = std::filesystem::path(MOUSECFG_TEST_FIXTURES) / "render";

// A 12x12 picture whose every pixel differs: a 4-pixel frame around a darker middle, and in
// "mask.png" a magenta cross that the mask takes away.
void WriteSource(const std::filesystem::path& file, bool withMaskCross) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 12, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool frame = x < 4 || x >= 8 || y < 4 || y >= 8;
      // Red carries x times 20 and green y times 20; blue is 200 in the frame and 40 in the
      // middle. For example, pixel (5,5) is 0xFF646428 and pixel (0,0) is 0xFF0000C8.
      Uint32 argb = 0xFF000000u | (x * 20) << 16 | (y * 20) << 8 | (frame ? 200u : 40u);
      if (withMaskCross && (x == 6 || y == 6)) argb = 0xFFFF00FF;
      // Pitch is in bytes, so dividing by 4 gives the row stride in 32-bit pixels.
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = argb;
    }
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

std::vector<Uint32> Pixels(SDL_Surface* loaded) {
  std::vector<Uint32> pixels;
  if (!loaded) return pixels;
  // Both the canvas surface and the loaded PNG are converted to ARGB8888 so their pixel values
  // compare equal. A null surface gives an empty vector.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      pixels.push_back(static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x]);
  SDL_FreeSurface(argb);
  return pixels;
}

class ImageDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartDrawingOrFail();
    // Image names in the skin strings resolve against the temporary folder where the two source
    // pictures are written.
    CPaintManagerUI::SetResourcePath(dir.path());
    WriteSource(dir / "src.png", false);
    WriteSource(dir / "mask.png", true);
  }
  TempDir dir;
  TextEngine text;
};

TEST_F(ImageDrawingTest, ImageStringsDrawAsCommitted) {
  struct Case {
    const char* picture;
    const char* control;
  };
  const Case cases[] = {
      {"stretched", R"(<Control bkimage="src.png"/>)"},
      {"nine_patch", R"(<Control bkimage="file='src.png' corner='4,4,4,4'"/>)"},
      {"hole", R"(<Control bkimage="file='src.png' corner='4,4,4,4' hole='true'"/>)"},
      {"xtiled", R"(<Control bkimage="file='src.png' source='0,0,12,12' xtiled='true'"/>)"},
      {"ytiled", R"(<Control bkimage="file='src.png' ytiled='true'"/>)"},
      {"mask", R"(<Control bkimage="file='mask.png' mask='#FFFF00FF'"/>)"},
      {"fade_128", R"(<Control bkimage="file='src.png' fade='128'"/>)"},
      {"clipped_dest", R"(<Control bkimage="file='src.png' dest='30,20,50,40'"/>)"},
      {"source_part", R"(<Control bkimage="file='src.png' source='4,4,8,8' dest='5,5,25,25'"/>)"},
      {"nested_clip", R"(<HorizontalLayout inset="5,5,5,5"><VerticalLayout width="20" inset="3,3,3,3">
           <Control height="40" bkimage="src.png"/></VerticalLayout></HorizontalLayout>)"},
  };
  // With the variable set, each case writes its picture and skips the comparison, so an update run
  // checks nothing.
  const bool update = std::getenv("MOUSECFG_UPDATE_PICTURES") != nullptr;
  for (const Case& c : cases) {
    testing::SkinTree tree(std::string(R"(<Window size="40,30">)") + c.control + "</Window>");
    Canvas canvas(text, {40, 30});
    canvas.Paint(tree.manager);
    const std::filesystem::path expected = kPictures / (std::string(c.picture) + ".png");
    if (update) {
      std::filesystem::create_directories(kPictures);
      ASSERT_TRUE(canvas.SavePng(expected, nullptr)) << c.picture;
      continue;
    }
    SDL_Surface* committed = IMG_Load(expected.c_str());
    ASSERT_NE(committed, nullptr) << c.picture << ": " << IMG_GetError();
    EXPECT_EQ(Pixels(canvas.Surface()), Pixels(committed)) << c.picture;
    SDL_FreeSurface(committed);
  }
}

TEST_F(ImageDrawingTest, MissingAndOutsideImagesDrawNothing) {
  CPaintManagerUI::SetInstancePath(dir.path() / "program");
  // Each name is either absent or points outside the resource folder. Each must leave the canvas
  // untouched and be reported as the only missing image.
  for (const char* name : {"absent.png", "../src.png", "./../src.png", "/etc/passwd", "sub/../../src.png"}) {
    testing::SkinTree tree(std::string(R"(<Window size="40,30"><Control bkimage=")") + name +
                           R"("/></Window>)");
    Canvas canvas(text, {40, 30});
    canvas.Paint(tree.manager);
    const std::vector<Uint32> pixels = Pixels(canvas.Surface());
    // An untouched canvas is all white: 40 × 30 = 1200 pixels of 0xFFFFFFFF.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFFFFFFu), 40 * 30) << name;
    EXPECT_EQ(canvas.Painter().MissingImages(), std::vector<std::string>{name});
  }
  // A "./" name resolves against the instance path set above. A plain name resolves against the
  // resource folder, with its backslash turned into a slash.
  EXPECT_EQ(ResolveImagePath("./img/a.png"), dir.path() / "program" / "img/a.png");
  EXPECT_EQ(ResolveImagePath("img\\a.png"), dir.path() / "img/a.png");
}

}  // namespace
}  // namespace mousecfg
