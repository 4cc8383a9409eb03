#include "app/update_check.h"

#include <algorithm>

#include "platform/debug/debug_output.h"
#include "platform/fs/json_file.h"
#include "ui/version/version_files.h"

namespace mousecfg {

bool UpdateReplySaysNewer(std::string_view body) {
  const std::optional<Json> reply = ParseJsonText(body, "update reply");
  if (!reply || !reply->is_object()) return false;
  const auto code = reply->find("code");
  if (code == reply->end() || !code->is_number() || code->get<double>() != 200) return false;
  const auto data = reply->find("data");
  if (data == reply->end() || !data->is_object()) return false;
  const auto total = data->find("total");
  return total != data->end() && total->is_number() && total->get<double>() >= 1;
}

// The product and version are escaped so that neither can turn into another path or a query.
bool CheckForUpdate(const ProgramFolder& folder, const UpdateServices& services) {
  const std::optional<std::string> text = ReadWholeFile(folder.Resolve(kVersionInfoFile));
  if (!text) return false;
  const std::optional<VersionInfo> info = ReadVersionInfoText(*text);
  if (!info) {
    DebugOutput("update check: " + std::string(kVersionInfoFile) +
                " lacks product_name, version or update_url");
    return false;
  }
  const HttpReply reply =
      HttpGet(info->updateUrl + PercentEscape(info->productName) + "/" + PercentEscape(info->version),
              services.httpLimits);
  return reply.error.empty() && reply.status == 200 && UpdateReplySaysNewer(reply.body);
}

void LaunchUpdater(const ProgramFolder& folder, const UpdateServices& services) {
  const auto names = services.runningProcessNames();
  if (names && std::find(names->begin(), names->end(), kUpdaterProcessName) != names->end()) {
    DebugOutput("update: the updater runs already");
    return;
  }
  const fs::path updater = folder.Resolve(kUpdaterProgram);
  if (!services.startProgram({updater.string()})) DebugOutput("update: could not start " + updater.string());
}

}  // namespace mousecfg
