#include "device/catalogue/catalogue_log.h"

namespace mousecfg {

CatalogueLog::CatalogueLog(const fs::path& file)
    : file_(file, std::ios::in | std::ios::out | std::ios::binary) {}

void CatalogueLog::Line(std::string_view text) {
  if (!file_.is_open()) return;
  file_ << text << '\n';
  file_.flush();
  written_.emplace_back(text);
}

}  // namespace mousecfg
