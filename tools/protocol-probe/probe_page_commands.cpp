// Script commands that work on the configuration record, the device image and the apply worker.
#include <map>

#include "config/dpi/dpi_gears.h"
#include "config/keys/key_function_texts.h"
#include "macro/document/macro_json.h"
#include "tools/protocol-probe/probe_parse.h"
#include "tools/protocol-probe/probe_session.h"

namespace mousecfg {
namespace {

std::optional<int> ParseInt(const std::string& word, std::uint32_t max) {
  const auto value = ParseNumber(word);
  if (!value || *value > max) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<int> ParseSwitch(const std::string& word) { return ParseInt(word, 1); }

// The macro groups of a macro document; a document that cannot be read gives none.
std::optional<std::vector<MacroGroup>> ReadMacroGroups(const fs::path& path) {
  const auto text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  try {
    std::vector<MacroGroup> groups;
    const Json document = Json::parse(*text);
    if (document.contains("MacroGrpInfo")) {
      for (const Json& group : document.at("MacroGrpInfo")) groups.push_back(ReadGroupObject(group));
    }
    return groups;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool ProbeSession::SetOption(const std::string& name, int value) {
  MouseConfigRecord& r = page_.config.record;
  const std::map<std::string, int*> options = {{"SavePowerSelect", &r.SavePowerSelect},
                                               {"SleepTime", &r.SleepTime},
                                               {"PDTime", &r.PDTime},
                                               {"StraightLineCorrectEn", &r.StraightLineCorrectEn},
                                               {"RippleCtrlEn", &r.RippleCtrlEn},
                                               {"SmoothLineEn", &r.SmoothLineEn},
                                               {"MoveWakeEn", &r.MoveWakeEn},
                                               {"LODHeight", &r.LODHeight}};
  const auto found = options.find(name);
  if (found == options.end()) return false;
  *found->second = value;
  return true;
}

bool ProbeSession::SetFlag(const std::string& name, int value) {
  const std::map<std::string, std::atomic<bool>*> flags = {
      {"profileSwitchPending", &page_.profileSwitchPending},
      {"adoptDeviceProfile", &page_.adoptDeviceProfile},
      {"profileFromDeviceKey", &page_.profileFromDeviceKey},
      {"stampsRenewed", &page_.stampsRenewed},
      {"sleepTimeChanged", &page_.sleepTimeChanged},
      {"pdTimeChanged", &page_.pdTimeChanged},
      {"sensorOptionsChanged", &page_.sensorOptionsChanged},
      {"liftOffChanged", &page_.liftOffChanged},
      {"moveWakeChanged", &page_.moveWakeChanged}};
  const auto found = flags.find(name);
  if (found == flags.end()) return false;
  *found->second = value != 0;
  return true;
}

bool ProbeSession::RunPage(const std::vector<std::string>& words) {
  const std::string& command = words[0];
  const std::size_t args = words.size() - 1;
  MouseConfigModel& config = page_.config;
  DeviceImage& image = page_.deviceImage;
  const auto number = [&](std::size_t i, std::uint32_t max) { return ParseInt(words[i], max); };

  if (args == 0) {
    if (command == "collect") {
      image.CollectFromConfig(config.record, macroStore_);
    } else if (command == "initapply") {
      image.InitApply();
    } else if (command == "readback") {
      image.ReadBackState();
      out_ << "readback " << image.LedModeRead << ' ' << image.DpiLevelRead << ' ' << image.RateOptionRead
           << '\n';
    } else if (command == "stamps") {
      const auto& s = config.record.profileStamps;
      out_ << "stamps " << s[0] << ' ' << s[1] << ' ' << s[2] << ' ' << s[3] << '\n';
    } else {
      return false;
    }
    return true;
  }
  if (command == "folder" && args == 1) {
    config.record = MouseConfigRecord{};
    config.deviceFolder = words[1];
    config.record.chipIndex = chip_;
    config.LoadDeviceFeatures();
    config.record.Load(config.deviceFolder);
    config.LoadDpiTables(kSavedDpiListPrefix);
    config.record.RefreshKeyEntryTexts();  // the buttons' default functions
    return true;
  }
  if (command == "macros" && args == 1) {
    auto groups = ReadMacroGroups(words[1]);
    if (!groups) return false;
    macroStore_.Groups() = std::move(*groups);
    return true;
  }
  if (command == "builtins" && args == 1) {
    image.ShortCutMac = LoadMacroList(fs::path(words[1]) / "ShortCutMac.json");
    image.OtherKeyMac = LoadMacroList(fs::path(words[1]) / "OtherKeyMac.json");
    return true;
  }
  if (command == "saveconfig" && args == 1) {
    config.record.Save(words[1]);
    return true;
  }
  if (command == "send" && args == 3) {
    const auto kind = number(1, 255), profile = number(2, 255), sub = number(3, 255);
    if (!kind || !profile || !sub) return false;
    image.SendSetting(*kind, *profile, *sub);
    return true;
  }
  if (command == "apply" && ((args == 1 && words[1] == "full") || (args == 2 && words[1] == "part"))) {
    if (args == 2) {
      const auto kind = number(2, 127);
      if (!kind) return false;
      page_.pendingKind = *kind;
    }
    return page_.RunApplyWorker(args == 1 ? ApplyScope::kFullProfile : ApplyScope::kOnePart);
  }
  if (command == "option" && args == 2) {
    const auto value = number(2, 0xFFFF);
    return value && SetOption(words[1], *value);
  }
  if (command == "flag" && args == 2) {
    const auto value = ParseSwitch(words[2]);
    return value && SetFlag(words[1], *value);
  }
  if (args != 1) return false;
  if (command == "seed") {
    const auto value = ParseNumber(words[1]);
    if (!value) return false;
    stampSource_.seed(*value);
    return true;
  }
  const std::map<std::string, std::pair<std::uint32_t, std::function<void(int)>>> settings = {
      {"chip", {255, [&](int v) { chip_ = v; }}},
      {"profile",
       {kProfileCount - 1,
        [&](int v) {
          config.record.curporfile = v;
          page_.currentProfile = v;
        }}},
      {"currentkey",
       {kMaxKeys - 1,
        [&](int v) {
          page_.currentKey = v;
          page_.CopyRunStateToImage(v);
        }}},
      {"repeat",
       {1000,
        [&](int v) {
          page_.writeRepeatCount = v;
          page_.CopyRunStateToImage(page_.currentKey);
        }}},
      {"keysonly",
       {1,
        [&](int v) {
          page_.keysOnlyWrite = v != 0;
          page_.CopyRunStateToImage(page_.currentKey);
        }}},
      {"firepending", {1, [&](int v) { image.FirePending = v != 0; }}},
  };
  if (command == "mode") {
    if (words[1] != "1" && words[1] != "2") return false;
    page_.connectionMode = words[1] == "1" ? kCableConnection : kDongleConnection;
    return true;
  }
  const auto setting = settings.find(command);
  if (setting == settings.end()) return false;
  const auto value = number(1, setting->second.first);
  if (!value) return false;
  setting->second.second(*value);
  return true;
}

}  // namespace mousecfg
