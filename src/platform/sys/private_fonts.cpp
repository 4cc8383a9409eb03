#include "platform/sys/private_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/sys/fontconfig_use.h"

namespace mousecfg {
namespace {

bool holding = false;  // fontconfig is in use for the added fonts

// The number of faces among the application fonts.
int ApplicationFaceCount() {
  const FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
  return set ? set->nfont : 0;
}

}  // namespace

bool AddPrivateFontFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  if (!holding) {
    UseFontconfig();
    holding = true;
  }
  const int before = ApplicationFaceCount();
  const std::string name = file.string();
  // fontconfig also says yes to a file with no face in it: only new faces count.
  return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(name.c_str())) &&
         ApplicationFaceCount() > before;
}

void ClearPrivateFonts() {
  if (!holding) return;
  FcConfigAppFontClear(nullptr);
  holding = false;
  ReleaseFontconfig();
}

std::vector<fs::path> PrivateFontFiles() {
  std::vector<fs::path> files;
  if (!holding) return files;
  const FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch || !path) continue;
    const fs::path file(reinterpret_cast<const char*>(path));
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return files;
}

}  // namespace mousecfg
