#pragma once
// The three small JSON files of the update check and the version window: VersionInfo.json (what the
// update check asks about), Version/LocalVersion.json (this installation's version and where the
// server's version file lies) and SeverVersion.json (the newest version, as downloaded). Readers of
// outside input: none throws, and a broken file gives what was read before the fault.
#include <optional>
#include <string>
#include <string_view>

namespace mousecfg {

inline constexpr std::string_view kVersionInfoFile = "AutoUpdate/res/version/VersionInfo.json";
inline constexpr std::string_view kLocalVersionFile = "Version/LocalVersion.json";
inline constexpr std::string_view kServerVersionFile = "SeverVersion.json";

struct VersionInfo {
  std::string productName;  // "product_name"
  std::string version;      // "version"
  std::string updateUrl;    // "update_url"
};

// All three strings, or nothing.
std::optional<VersionInfo> ReadVersionInfoText(std::string_view text);

// The texts the version window shows; each stays as it was unless the file gives it.
struct VersionTexts {
  std::string serverAddress = "0";   // "LocalVersion"."SeverCenterURL"
  std::string currentVersion = "0";  // "LocalVersion"."CurVersion"
  std::string newestVersion = "0";   // "SeverVersion"."MaxVersion"
};

// "CurVersion", then "SeverCenterURL": a missing key or a value that is not a string ends the
// reading there.
void ReadLocalVersionText(std::string_view text, VersionTexts& texts);
void ReadServerVersionText(std::string_view text, VersionTexts& texts);

}  // namespace mousecfg
