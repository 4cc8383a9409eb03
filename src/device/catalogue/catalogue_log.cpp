#include "device/catalogue/catalogue_log.h"

#include "platform/fs/user_data.h"

namespace mousecfg {

CatalogueLog::CatalogueLog(const fs::path& file)
    : file_(UserDataWritePath(file).path, std::ios::in | std::ios::out | std::ios::binary) {}

void CatalogueLog::Line(std::string_view text) {
  if (!file_.is_open()) return;
  file_ << text << '\n';
  file_.flush();
  written_.emplace_back(text);
}

}  // namespace mousecfg
