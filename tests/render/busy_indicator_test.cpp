// The busy indicator each skin ships is an animated GIF the renderer's image library reads: eight
// frames of 16 x 16, a transparent ground, one dot lit in turn.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/fs/fs.h"

namespace mousecfg {
namespace {

// The pixels of a frame that are not transparent ("x,y" texts), their colours, and which pixel
// has which colour.
struct FrameLook {
  std::set<std::string> drawn;
  std::set<Uint32> colours;
  std::map<std::string, Uint32> pixels;
};

FrameLook LookOf(SDL_Surface* frame) {
  FrameLook look;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_ARGB8888, 0);
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 pixel = static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
      if ((pixel >> 24) == 0) continue;
      const std::string at = std::to_string(x) + "," + std::to_string(y);
      look.drawn.insert(at);
      look.colours.insert(pixel);
      look.pixels[at] = pixel;
    }
  SDL_FreeSurface(argb);
  return look;
}

TEST(BusyIndicatorTest, EachSkinsIndicatorIsALoopOfEightFramesWithOneDotLit) {
  for (const char* skin : {"res_black", "res_white"}) {
    SCOPED_TRACE(skin);
    const fs::path file = fs::path(MOUSECFG_SOURCE_RES) / skin / "Home/gif_vertical.gif";
    IMG_Animation* animation = IMG_LoadAnimation(file.c_str());
    ASSERT_NE(animation, nullptr) << IMG_GetError();
    EXPECT_EQ(animation->w, 16);
    EXPECT_EQ(animation->h, 16);
    ASSERT_EQ(animation->count, 8);
    const FrameLook first = LookOf(animation->frames[0]);
    EXPECT_FALSE(first.drawn.empty());
    EXPECT_EQ(first.colours.size(), 2u) << "a lit dot and the muted ones";
    FrameLook previous = first;
    for (int f = 1; f < animation->count; ++f) {
      const FrameLook look = LookOf(animation->frames[f]);
      EXPECT_NE(look.pixels, previous.pixels) << "another dot is lit in frame " << f;
      previous = look;
      EXPECT_EQ(look.drawn, first.drawn) << "the dots stay in place, frame " << f;
      EXPECT_EQ(look.colours, first.colours) << "frame " << f;
      EXPECT_GT(animation->delays[f], 0);
    }
    IMG_FreeAnimation(animation);
  }
}

}  // namespace
}  // namespace mousecfg
