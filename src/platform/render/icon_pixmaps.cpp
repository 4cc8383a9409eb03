/*
 * Decodes an image file once, converts it to ARGB8888, then for each positive requested size
 * stretches it linearly into a square surface and writes that surface out byte by byte, alpha
 * first. Zero or negative sizes are skipped, so the result can hold fewer pixmaps than sizes were
 * asked for.
 */
#include "platform/render/icon_pixmaps.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace mousecfg {
namespace {

IconPixmap PixmapOf(SDL_Surface* argb, int size) {
  IconPixmap icon{size, size, {}};
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!scaled) return icon;
  // The pixel bytes are filled only when the stretch succeeds; otherwise the pixmap keeps its
  // width and height but has no pixels.
  if (SDL_SoftStretchLinear(argb, nullptr, scaled, nullptr) == 0) {
    icon.argb.reserve(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    SDL_LockSurface(scaled);
    for (int y = 0; y < size; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(scaled->pixels) + y * scaled->pitch);
      // Shifts 24, 16, 8, 0 emit A, R, G, B, most significant byte first, so the order is the same
      // on any host.
      for (int x = 0; x < size; ++x)
        for (const int shift : {24, 16, 8, 0})
          icon.argb.push_back(static_cast<std::uint8_t>(row[x] >> shift));
    }
    SDL_UnlockSurface(scaled);
  }
  SDL_FreeSurface(scaled);
  return icon;
}

}  // namespace

std::vector<IconPixmap> LoadIconPixmaps(const std::filesystem::path& file, const std::vector<int>& sizes,
                                        std::string* error) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!argb) {
    if (error) *error = IMG_GetError();
    return {};
  }
  std::vector<IconPixmap> icons;
  for (const int size : sizes)
    if (size > 0) icons.push_back(PixmapOf(argb, size));
  SDL_FreeSurface(argb);
  return icons;
}

}  // namespace mousecfg
