#pragma once
// Fonts of this process only: font files the program ships, added to fontconfig's application
// fonts so that faces can be found by name while the program runs. Nothing is installed for the
// user or other programs, and nothing is left behind when the process ends. UI thread.
#include <vector>

#include "platform/fs/fs.h"

namespace mousecfg {

// Adds the file's faces; false when fontconfig finds no face in it (a missing or broken file).
bool AddPrivateFontFile(const fs::path& file);
// Removes every font added by AddPrivateFontFile.
void ClearPrivateFonts();
// The files whose faces are added now, each once, in no particular order.
std::vector<fs::path> PrivateFontFiles();

}  // namespace mousecfg
