#pragma once
// The busy indicator shown beside the apply progress: eight dots on a ring, the lit one going
// round, drawn pixel by pixel in the skin's accent and muted colours on a transparent ground.
#include <string>

#include "gif_writer.h"

namespace res_images {

// Colours as "#RRGGBB".
GifAnimation DrawSpinner(int size, const std::string& accent, const std::string& muted);

}  // namespace res_images
