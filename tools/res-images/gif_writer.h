#pragma once
// Writes an endlessly looping animated GIF (GIF89a) of palette frames. Each code is written at
// the palette's code size plus one bit, with a clear code before the table would grow: no
// compression, but a simple encoder that every reader takes. Used by res-images.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace res_images {

using Rgb = std::array<std::uint8_t, 3>;

struct GifAnimation {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;   // at most 256 colours
  int transparentIndex = -1;  // -1: none
  int delayCentiseconds = 10;
  std::vector<std::vector<std::uint8_t>> frames;  // width x height palette indexes each
};

std::vector<std::uint8_t> EncodeGif(const GifAnimation& animation);
bool WriteGif(const std::filesystem::path& file, const GifAnimation& animation);

}  // namespace res_images
