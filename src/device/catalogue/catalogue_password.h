#pragma once
#include <string>

namespace mousecfg {

inline constexpr const char* kCataloguePasswordVariable = "MOUSECFG_CATALOGUE_PASSWORD";

// The password of the catalogue archive: the environment variable above when set, else the
// value the build was configured with (the same one the build packs the archive with).
std::string CatalogueArchivePassword();

}  // namespace mousecfg
