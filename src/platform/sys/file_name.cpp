/*
 * Bytes are compared unsigned, so UTF-8 bytes above 0x7F pass and only C0 controls and DEL are
 * refused.
 */
#include "platform/sys/file_name.h"

#include <algorithm>

namespace mousecfg {

bool IsUsableFileName(std::string_view name) {
  const auto isControl = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  };
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         std::none_of(name.begin(), name.end(), isControl);
}

}  // namespace mousecfg
