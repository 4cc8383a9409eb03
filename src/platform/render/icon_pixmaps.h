#pragma once
// The program's icon for a desktop tray: an image file decoded (SDL2_image) and scaled to square
// sizes as ARGB32 pixels in network byte order, the form a StatusNotifierItem hands on. Any thread.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/status_notifier.h"

namespace mousecfg {

// One pixmap per size, in the order given; none (and the reason in error) when the file cannot be
// read as an image.
std::vector<IconPixmap> LoadIconPixmaps(const std::filesystem::path& file, const std::vector<int>& sizes,
                                        std::string* error = nullptr);

}  // namespace mousecfg
