#include "platform/hid/hid_hotplug.h"

#include <cctype>

#include "platform/text/text.h"

namespace mousecfg {
namespace {

bool IsHexRun(std::string_view text, size_t from, size_t count) {
  if (from + count > text.size()) return false;
  for (size_t i = from; i < from + count; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

std::optional<HidNoticeIds> ParseComponent(std::string_view part) {
  // BBBB:VVVV:PPPP.NNNN, the instance with at least one hex digit.
  if (part.size() < 16 || part[4] != ':' || part[9] != ':' || part[14] != '.') return std::nullopt;
  if (!IsHexRun(part, 0, 4) || !IsHexRun(part, 5, 4) || !IsHexRun(part, 10, 4) ||
      !IsHexRun(part, 15, part.size() - 15))
    return std::nullopt;
  const auto hex = [&](size_t from) {
    return static_cast<std::uint16_t>(std::stoul(std::string(part.substr(from, 4)), nullptr, 16));
  };
  return HidNoticeIds{hex(5), hex(10)};
}

}  // namespace

std::optional<HidNoticeIds> ParseHidNoticeIds(std::string_view devicePath) {
  std::optional<HidNoticeIds> found;
  for (const std::string& part : SplitString(std::string(devicePath), "/"))
    if (auto ids = ParseComponent(part)) found = ids;
  return found;
}

}  // namespace mousecfg
