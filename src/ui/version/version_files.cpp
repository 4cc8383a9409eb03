/*
 * Parses the update check's and the version window's JSON texts. Each reader hands its text and
 * file name to ParseJsonText, finds its section, then copies string members in a fixed order
 * through ReadStringsInOrder, which stops at the first missing or non-string member. The window
 * readers write straight into the caller's VersionTexts, so members read before a fault keep their
 * new values and later ones keep the old; ReadVersionInfoText fills a local copy and gives all or
 * nothing.
 */
#include "ui/version/version_files.h"

#include <initializer_list>
#include <utility>

#include "platform/fs/json_file.h"

namespace mousecfg {
namespace {

// Copies the string members of object named in order into their targets until one is missing or
// no string; true when every one was read.
bool ReadStringsInOrder(const Json& object,
                        std::initializer_list<std::pair<const char*, std::string*>> members) {
  // A section that is not an object writes no target.
  if (!object.is_object()) return false;
  for (const auto& [name, target] : members) {
    const auto found = object.find(name);
    // Earlier targets are already written: a LocalVersion with CurVersion "1.2" and a numeric
    // SeverCenterURL leaves currentVersion "1.2" and serverAddress at "0".
    if (found == object.end() || !found->is_string()) return false;
    *target = found->get<std::string>();
  }
  return true;
}

}  // namespace

std::optional<VersionInfo> ReadVersionInfoText(std::string_view text) {
  const std::optional<Json> document = ParseJsonText(text, kVersionInfoFile);
  if (!document) return std::nullopt;
  VersionInfo info;
  // A fault discards the local info, so a partial read never escapes.
  if (!ReadStringsInOrder(
          *document,
          {{"product_name", &info.productName}, {"version", &info.version}, {"update_url", &info.updateUrl}}))
    return std::nullopt;
  return info;
}

void ReadLocalVersionText(std::string_view text, VersionTexts& texts) {
  const std::optional<Json> document = ParseJsonText(text, kLocalVersionFile);
  // find is only called on an object.
  if (!document || !document->is_object()) return;
  const auto section = document->find("LocalVersion");
  if (section == document->end()) return;
  // The result is ignored because partial reads stand.
  ReadStringsInOrder(*section,
                     {{"CurVersion", &texts.currentVersion}, {"SeverCenterURL", &texts.serverAddress}});
}

void ReadServerVersionText(std::string_view text, VersionTexts& texts) {
  const std::optional<Json> document = ParseJsonText(text, kServerVersionFile);
  if (!document || !document->is_object()) return;
  const auto section = document->find("SeverVersion");
  if (section == document->end()) return;
  ReadStringsInOrder(*section, {{"MaxVersion", &texts.newestVersion}});
}

}  // namespace mousecfg
