/*
 * Builds a looping spinner as a GIF animation of kDots frames, each a size x size bitmap of
 * palette indices: 0 transparent, 1 the accent colour, 2 the muted colour. In frame f the dot at
 * position f is lit and the other dots are muted.
 */
#include "spinner.h"

#include <cmath>
#include <numbers>

namespace res_images {

namespace {

constexpr int kDots = 8;
constexpr int kDelayCentiseconds = 10;

// Skips the leading '#' and reads the rest as hex; std::stoul throws when no hex digits follow.
Rgb ParseColour(const std::string& hex) {
  const unsigned long value = std::stoul(hex.substr(1), nullptr, 16);
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}

}  // namespace

GifAnimation DrawSpinner(int size, const std::string& accent, const std::string& muted) {
  enum : std::uint8_t { kGround, kLit, kMuted };
  GifAnimation animation;
  animation.width = size;
  animation.height = size;
  animation.palette = {Rgb{0, 0, 0}, ParseColour(accent), ParseColour(muted)};
  animation.transparentIndex = kGround;
  animation.delayCentiseconds = kDelayCentiseconds;
  // For size 32: centre 15.5, ring radius 10.88, dot radius 3.52.
  const double centre = (size - 1) / 2.0;
  const double ring = size * 0.34;
  const double dot = size * 0.11;
  for (int frame = 0; frame < kDots; ++frame) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * size, kGround);
    for (int d = 0; d < kDots; ++d) {
      // Dot 0 sits straight above the centre, and since y grows downward, dots follow clockwise as
      // d rises.
      const double angle = 2 * std::numbers::pi * d / kDots;
      const double cx = centre + ring * std::sin(angle);
      const double cy = centre - ring * std::cos(angle);
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
          if (std::hypot(x - cx, y - cy) <= dot)
            pixels[static_cast<size_t>(y) * size + x] = d == frame ? kLit : kMuted;
    }
    animation.frames.push_back(std::move(pixels));
  }
  return animation;
}

}  // namespace res_images
