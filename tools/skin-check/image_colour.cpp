/*
 * Works out the colour most visible pixels of a skin image have, for the text legibility check,
 * and blends colours by alpha. DominantColour parses the image text, resolves its file, loads it
 * with SDL_image and lets MostFrequentPixel count pixels within the source part. It caches every
 * result, including nullopt, in a static map keyed by resolved path and source rectangle.
 */
#include "image_colour.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/dui/attribute_text.h"
#include "platform/render/sdl_renderer.h"

namespace skin_check {

namespace {

std::optional<unsigned long> MostFrequentPixel(SDL_Surface* surface, const mousecfg::RECT& source) {
  // Converting to ARGB8888 lets each pixel be read as one Uint32 with alpha in the top byte,
  // whatever the file's format.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!rgba) return std::nullopt;
  mousecfg::RECT part{0, 0, rgba->w, rgba->h};
  // An empty source means the whole image; otherwise it is clamped to the surface, and a source
  // fully outside leaves an empty range, giving nullopt.
  if (!source.IsEmpty())
    part = {std::max(0, source.left), std::max(0, source.top), std::min(rgba->w, source.right),
            std::min(rgba->h, source.bottom)};
  std::unordered_map<Uint32, int> counts;
  SDL_LockSurface(rgba);
  for (int y = part.top; y < part.bottom; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
    for (int x = part.left; x < part.right; ++x)
      if (row[x] >> 24) ++counts[row[x]];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  if (counts.empty()) return std::nullopt;
  const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second < b.second : a.first > b.first;  // ties: the lower value
  });
  return most->first;
}

}  // namespace

std::optional<unsigned long> DominantColour(std::string_view imageText) {
  const mousecfg::ImageSpec image = mousecfg::ParseImageSpec(imageText);
  // Images with a dest give nullopt without reading the file.
  if (image.file.empty() || !image.dest.IsEmpty()) return std::nullopt;
  const std::optional<std::filesystem::path> path = mousecfg::ResolveImagePath(image.file);
  if (!path) return std::nullopt;
  // By the file read, not the name: the same name is another file in another skin folder.
  static std::map<std::pair<std::string, std::tuple<int, int, int, int>>, std::optional<unsigned long>> read;
  const auto key = std::make_pair(path->string(), std::make_tuple(image.source.left, image.source.top,
                                                                  image.source.right, image.source.bottom));
  // Returns cached nullopt too, so an unreadable file is tried only once.
  if (const auto known = read.find(key); known != read.end()) return known->second;
  std::optional<unsigned long> colour;
  if (SDL_Surface* surface = IMG_Load(path->c_str())) {
    colour = MostFrequentPixel(surface, image.source);
    SDL_FreeSurface(surface);
  }
  read.emplace(key, colour);
  return colour;
}

unsigned long Composite(unsigned long over, unsigned long under) {
  const unsigned long alpha = over >> 24;
  unsigned long seen = 0xFF000000ul;
  for (int shift : {16, 8, 0}) {
    const unsigned long top = (over >> shift) & 0xFF;
    const unsigned long bottom = (under >> shift) & 0xFF;
    // Adding 127 rounds to nearest: alpha 128, top 255, bottom 0 gives (32640 + 127) / 255 = 128;
    // the result is always opaque.
    seen |= ((top * alpha + bottom * (255 - alpha) + 127) / 255) << shift;
  }
  return seen;
}

}  // namespace skin_check
