#include "device/catalogue/catalogue_password.h"

#include "platform/env/environment.h"

#ifndef MOUSECFG_CATALOGUE_PASSWORD_DEFAULT
#error "the build configures MOUSECFG_CATALOGUE_PASSWORD_DEFAULT (CMake cache MOUSECFG_CATALOGUE_PASSWORD)"
#endif

namespace mousecfg {

std::string CatalogueArchivePassword() {
  return EnvironmentValue(kCataloguePasswordVariable).value_or(MOUSECFG_CATALOGUE_PASSWORD_DEFAULT);
}

}  // namespace mousecfg
