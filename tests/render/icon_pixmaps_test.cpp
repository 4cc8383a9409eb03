// The tray's icon sizes decoded from an image file: ARGB bytes in network order at each size.
#include "platform/render/icon_pixmaps.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace mousecfg {
namespace {

TEST(IconPixmapsTest, EachSizeHoldsTheImageAsArgbBytesInNetworkOrder) {
  TempDir dir;
  const std::filesystem::path file = dir / "icon.png";
  // A 64x64 surface is filled with one colour, so scaling it up to 128 or down to 32 leaves every
  // pixel unchanged. That lets the first and last pixel at each size be checked exactly.
  SDL_Surface* solid = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(solid, nullptr);
  SDL_FillRect(solid, nullptr, 0x80123456u);
  ASSERT_EQ(IMG_SavePNG(solid, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(solid);

  const std::vector<IconPixmap> icons = LoadIconPixmaps(file, {128, 32});
  ASSERT_EQ(icons.size(), 2u);
  for (const auto& [icon, size] : {std::pair{icons[0], 128}, std::pair{icons[1], 32}}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    // Four bytes per pixel, e.g. 128 × 128 × 4 = 65536 bytes at the larger size.
    ASSERT_EQ(icon.argb.size(), static_cast<size_t>(size * size * 4));
    // The ARGB fill value 0x80123456 must appear as the bytes 80 12 34 56, alpha first, i.e. most
    // significant byte first.
    EXPECT_EQ(std::vector<std::uint8_t>(icon.argb.begin(), icon.argb.begin() + 4),
              (std::vector<std::uint8_t>{0x80, 0x12, 0x34, 0x56}));
    EXPECT_EQ(std::vector<std::uint8_t>(icon.argb.end() - 4, icon.argb.end()),
              (std::vector<std::uint8_t>{0x80, 0x12, 0x34, 0x56}));
  }
}

TEST(IconPixmapsTest, TheProgramsIconDecodesAndAFileThatIsNoImageGivesNone) {
  EXPECT_EQ(LoadIconPixmaps(std::string(MOUSECFG_SOURCE_RES) + "/mousecfg.png", {128, 32}).size(), 2u);
  std::string error;
  // Set.ini is not an image, so the result is empty and an error message is filled in.
  EXPECT_TRUE(LoadIconPixmaps(std::string(MOUSECFG_SOURCE_RES) + "/Set.ini", {32}, &error).empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace mousecfg
