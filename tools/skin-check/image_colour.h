#pragma once
// What an image shows behind a text, for the legibility check: the colour most of its pixels have.
#include <optional>
#include <string_view>

namespace skin_check {

// The colour (0xAARRGGBB) that most of the image's visible pixels have, within its source part;
// nullopt for an image that is placed in part of its control only (a "dest": beside the text, not
// behind it), one that cannot be read, or one with no visible pixel. Files are read once.
std::optional<unsigned long> DominantColour(std::string_view imageText);

// The colour seen where over (with its alpha) lies on the opaque colour under.
unsigned long Composite(unsigned long over, unsigned long under);

}  // namespace skin_check
