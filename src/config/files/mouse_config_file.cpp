// MouseConfig.json: one document holding the button bindings, DPI levels, report rate, fire
// value and lighting of every profile, plus the current profile.
#include "config/files/mouse_config_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#include "config/record/mouse_config_record.h"
#include "platform/debug/debug_output.h"
#include "platform/fs/file_sink.h"
#include "platform/fs/fs.h"
#include "platform/fs/json_file.h"
#include "platform/fs/json_text_writer.h"
#include "platform/fs/user_data.h"

namespace mousecfg {

namespace {

constexpr const char* kRoot = "mouseconfig";
constexpr const char* kKeyCodes = "mousekey";
constexpr const char* kKeyMacros = "mousekeyMacro";
constexpr const char* kDpiProfiles = "mouseadv";
constexpr const char* kLedProfiles = "mouseled";
constexpr const char* kMain = "mousemain";
constexpr const char* kDpiLevelPrefix = "ctrl_MouseAdv_Dpi";
constexpr const char* kLedColourPrefix = "ctrl_MouseLed_Col";

const DpiLevel kFillLevel{0, 1, 0};
const LedColorSlot kFillSlot{0, 0};

// A value the document lacks or cannot give where one is required.
struct ReadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const Json& NullJson() {
  static const Json null;
  return null;
}

// The member, or null when it is missing; only an object (or null) has members.
const Json& Member(const Json& parent, const char* key) {
  if (parent.is_null()) return NullJson();
  if (!parent.is_object()) throw ReadFailure(std::string("no object around \"") + key + "\"");
  const auto it = parent.find(key);
  return it == parent.end() ? NullJson() : *it;
}

// How many entries a list in the file offers: null none, a plain value one.
size_t Count(const Json& value, int limit) {
  size_t count = 1;
  if (value.is_null()) count = 0;
  if (value.is_array() || value.is_object()) count = value.size();
  return std::min(count, static_cast<size_t>(limit));
}

uint32_t ReadBits(const Json& value) {
  const auto number = JsonWholeNumber(value);
  if (!number) throw ReadFailure(std::string("a number is ") + value.type_name());
  return Low32BitsSaturated(*number);
}

int ReadNumber(const Json& value) { return static_cast<int>(ReadBits(value)); }

// A scalar setting: an array or object in its place gives its last element (in key order).
int ReadScalar(const Json& parent, const char* key) {
  const Json* value = &parent.at(key);
  while (value->is_array() || value->is_object()) {
    if (value->empty()) throw ReadFailure(std::string("empty \"") + key + "\"");
    value = &value->back();
  }
  return ReadNumber(*value);
}

const Json& Element(const Json& array, size_t index) {
  if (!array.is_array()) throw ReadFailure(std::string("a list is ") + array.type_name());
  return array.at(index);
}

std::string ReadText(const Json& object, const char* key) {
  const Json& value = object.at(key);
  if (!value.is_string()) throw ReadFailure(std::string("\"") + key + "\" is no text");
  return value.get<std::string>();
}

// Per button of the list config[key] (an object or missing), element i of its array is read
// into the button's entry of key map i, for key maps 0..3; other names are skipped.
template <typename Read>
void ReadBindings(std::vector<KeyMap>& maps, const Json& config, const char* key, Read read) {
  const Json& list = Member(config, key);
  if (!list.is_null() && !list.is_object()) throw ReadFailure(std::string("\"") + key + "\" is no object");
  for (const auto& [name, value] : list.items()) {
    for (size_t i = 0; i < Count(value, kKeyMapCount); ++i) {
      const auto entry = maps[i].find(name);
      if (entry != maps[i].end()) read(entry->second, Element(value, i));
    }
  }
}

bool ReportStop(const std::exception& e) {
  DebugOutput(std::string("MouseConfig.json: reading stopped: ") + e.what());
  return false;
}

// "<prefix>0".."<prefix><count-1>", made once: every load and save names each of them.
template <size_t count>
const std::array<std::string, count>& NumberedKeys(const char* prefix) {
  static const std::array<std::string, count> keys = [prefix] {
    std::array<std::string, count> made;
    for (size_t j = 0; j < count; ++j) made[j] = prefix + std::to_string(j);
    return made;
  }();
  return keys;
}
const auto& DpiLevelKeys() { return NumberedKeys<kDpiLevelCount>(kDpiLevelPrefix); }
const auto& LedColourKeys() { return NumberedKeys<kLedColourCount>(kLedColourPrefix); }

// Builds a document from the same calls JsonTextWriter takes.
class JsonDomWriter {
 public:
  void BeginObject() { Open(Json::object()); }
  void EndObject() { open_.pop_back(); }
  void BeginArray() { Open(Json::array()); }
  void EndArray() { open_.pop_back(); }
  void Key(std::string_view key) { key_ = key; }
  void Number(int64_t value) { Place(value); }
  void Text(std::string_view text) { Place(std::string(text)); }
  Json Take() { return std::move(root_); }

 private:
  Json& Place(Json value) {
    if (open_.empty()) return root_ = std::move(value);
    Json& parent = *open_.back();
    if (parent.is_object()) return parent[key_] = std::move(value);
    parent.push_back(std::move(value));
    return parent.back();
  }
  // Values go into the innermost open container only, so the pointers to the outer ones stay valid.
  void Open(Json container) { open_.push_back(&Place(std::move(container))); }

  Json root_;
  std::vector<Json*> open_;
  std::string key_;
};

template <typename Writer>
void NumberMember(Writer& out, std::string_view key, int64_t number) {
  out.Key(key);
  out.Number(number);
}

template <typename Writer>
void WriteNumbers(Writer& out, std::initializer_list<int64_t> numbers) {
  out.BeginArray();
  for (const int64_t number : numbers) out.Number(number);
  out.EndArray();
}

// The document of the record, members in key order. Every map lists the buttons of the first
// one; a map that lacks a button stores it unbound.
template <typename Writer>
void WriteDocument(const MouseConfigRecord& record, Writer& out) {
  const auto bindings = [&record, &out](const auto& writeEntry) {
    out.BeginObject();
    if (!record.keyMaps.empty()) {
      for (const auto& [name, unused] : record.keyMaps[0]) {
        out.Key(name);
        out.BeginArray();
        for (size_t i = 0; i < size_t{kKeyMapCount}; ++i) {
          static const KeyEntry kUnbound;
          const KeyEntry* entry = &kUnbound;
          if (i < record.keyMaps.size()) {
            const auto it = record.keyMaps[i].find(name);
            if (it != record.keyMaps[i].end()) entry = &it->second;
          }
          writeEntry(*entry);
        }
        out.EndArray();
      }
    }
    out.EndObject();
  };

  out.BeginObject();
  out.Key(kRoot);
  out.BeginObject();

  out.Key(kDpiProfiles);
  out.BeginArray();
  for (const DpiProfile& profile : record.dpiProfiles) {
    out.BeginObject();
    NumberMember(out, "cruseldpi", profile.cruseldpi);
    for (size_t j = 0; j < size_t{kDpiLevelCount}; ++j) {
      const DpiLevel level = j < profile.levels.size() ? profile.levels[j] : kFillLevel;
      out.Key(DpiLevelKeys()[j]);
      WriteNumbers(out, {level.enabled, level.gear == 0 ? 1 : level.gear, level.colour});
    }
    NumberMember(out, "firevalue", profile.firevalue);
    NumberMember(out, "rateusbvalue", profile.rateusbvalue);
    out.EndObject();
  }
  out.EndArray();

  out.Key(kKeyCodes);
  bindings([&out](const KeyEntry& entry) { out.Number(entry.functionCode); });
  out.Key(kKeyMacros);
  bindings([&out](const KeyEntry& entry) {
    out.BeginObject();
    out.Key("grpGuid");
    out.Text(entry.grpGuid);
    out.Key("macGuid");
    out.Text(entry.macGuid);
    out.EndObject();
  });

  out.Key(kLedProfiles);
  out.BeginArray();
  for (const auto& profileModes : record.ledModes) {
    out.BeginArray();
    for (const LedModeSettings& mode : profileModes) {
      out.BeginObject();
      NumberMember(out, "brightnessvalue", mode.brightnessvalue);
      for (size_t j = 0; j < size_t{kLedColourCount}; ++j) {
        const LedColorSlot slot = j < mode.colours.size() ? mode.colours[j] : kFillSlot;
        out.Key(LedColourKeys()[j]);
        WriteNumbers(out, {slot.enabled, slot.colour});
      }
      NumberMember(out, "curselmode", mode.curselmode);
      NumberMember(out, "directionsel", mode.directionsel);
      NumberMember(out, "frequencyvalue", mode.frequencyvalue);
      out.EndObject();
    }
    out.EndArray();
  }
  out.EndArray();

  out.Key(kMain);
  out.BeginObject();
  NumberMember(out, "curporfile", record.curporfile);
  NumberMember(out, "ver", record.ver);
  out.EndObject();

  out.EndObject();
  out.EndObject();
}

void IndexIntoRange(int& index, int count) {
  if (index < 0 || index >= count) index = 0;
}

void FlagIntoRange(int& flag) { flag = flag != 0 ? 1 : 0; }

// Whatever the file held, the pages, the device image and ToJson index levels 0..7, colour slots
// 0..6, the current level and the current lighting mode without further checks; and what the
// window shows, the file keeps and the mouse gets are the same values only when each is one the
// controls can show.
void BringIntoRange(DpiProfile& profile, std::array<LedModeSettings, kLedModeCount>& modes) {
  if (profile.levels.size() < size_t{kDpiLevelCount}) profile.levels.resize(kDpiLevelCount, kFillLevel);
  for (DpiLevel& level : profile.levels) FlagIntoRange(level.enabled);
  IndexIntoRange(profile.cruseldpi, kDpiLevelCount);
  IndexIntoRange(profile.rateusbvalue, kReportRateOptionCount);
  profile.firevalue = std::clamp(profile.firevalue, kFireValueMin, kFireValueMax);
  for (LedModeSettings& mode : modes) {
    if (mode.colours.size() < size_t{kLedColourCount}) mode.colours.resize(kLedColourCount, kFillSlot);
    for (LedColorSlot& slot : mode.colours) FlagIntoRange(slot.enabled);
    mode.brightnessvalue = std::clamp(mode.brightnessvalue, kLedStepMin, kLedStepMax);
    mode.frequencyvalue = std::clamp(mode.frequencyvalue, kLedStepMin, kLedStepMax);
    IndexIntoRange(mode.directionsel, kLedDirectionCount);
  }
  IndexIntoRange(modes[0].curselmode, kLedModeCount);
}

}  // namespace

fs::path DeviceConfigFile(const fs::path& deviceFolder, std::string_view fileName) {
  const std::string relative = "Config/" + std::string(fileName);
  if (auto found = FindCaseInsensitive(deviceFolder, relative)) return *found;
  return deviceFolder / relative;
}

Json MouseConfigRecord::ToJson() const {
  JsonDomWriter document;
  WriteDocument(*this, document);
  return document.Take();
}

void MouseConfigRecord::WriteJsonText(FileSink& sink) const {
  JsonTextWriter text(sink);
  WriteDocument(*this, text);
}

bool MouseConfigRecord::FromJson(const Json& document) {
  keyMapTemplate = FreshKeyMap();
  keyMaps.assign(kKeyMapCount, keyMapTemplate);
  bool complete = true;
  try {
    const Json& config = Member(document, kRoot);

    ReadBindings(keyMaps, config, kKeyCodes, [](KeyEntry& entry, const Json& code) {
      // A code that is no number unbinds only this button.
      const auto number = JsonWholeNumber(code);
      entry.functionCode = number ? static_cast<int>(Low32BitsSaturated(*number)) : 0;
    });
    ReadBindings(keyMaps, config, kKeyMacros, [](KeyEntry& entry, const Json& guids) {
      entry.grpGuid = ReadText(guids, "grpGuid");
      entry.macGuid = ReadText(guids, "macGuid");
    });

    const Json& dpi = Member(config, kDpiProfiles);
    for (size_t p = 0; p < Count(dpi, kProfileCount); ++p) {
      const Json& item = Element(dpi, p);
      DpiProfile& profile = dpiProfiles[p];
      profile.cruseldpi = ReadScalar(item, "cruseldpi");
      profile.firevalue = ReadScalar(item, "firevalue");
      profile.rateusbvalue = ReadScalar(item, "rateusbvalue");
      profile.levels.clear();
      for (size_t j = 0; j < size_t{kDpiLevelCount}; ++j) {
        const Json& level = item.at(DpiLevelKeys()[j]);
        profile.levels.push_back(
            {ReadNumber(Element(level, 0)), ReadNumber(Element(level, 1)), ReadBits(Element(level, 2))});
      }
    }

    const Json& led = Member(config, kLedProfiles);
    for (size_t p = 0; p < Count(led, kProfileCount); ++p) {
      const Json& profileModes = Element(led, p);
      for (size_t m = 0; m < size_t{kLedModeCount}; ++m) {
        // A mode's colours are emptied before its entry is read, also when the entry is missing.
        LedModeSettings& mode = ledModes[p][m];
        mode.colours.clear();
        const Json& item = Element(profileModes, m);
        for (size_t j = 0; j < size_t{kLedColourCount}; ++j) {
          const Json& slot = item.at(LedColourKeys()[j]);
          mode.colours.push_back({ReadNumber(Element(slot, 0)), ReadBits(Element(slot, 1))});
        }
        mode.brightnessvalue = ReadScalar(item, "brightnessvalue");
        mode.curselmode = ReadScalar(item, "curselmode");
        mode.directionsel = ReadScalar(item, "directionsel");
        mode.frequencyvalue = ReadScalar(item, "frequencyvalue");
      }
    }

    const Json& main = Member(config, kMain);
    ver = ReadScalar(main, "ver");
    curporfile = ReadScalar(main, "curporfile");
    if (curporfile < 0 || curporfile >= kProfileCount) curporfile = 0;
  } catch (const ReadFailure& e) {
    complete = ReportStop(e);
  } catch (const Json::exception& e) {
    complete = ReportStop(e);
  }

  for (int p = 0; p < kProfileCount; ++p) BringIntoRange(dpiProfiles[p], ledModes[p]);
  return complete;
}

void MouseConfigRecord::Load(const fs::path& deviceFolder) {
  const fs::path file = DeviceConfigFile(deviceFolder, kMouseConfigFileName);
  const auto text = ReadWholeFile(file);
  if (!text) return;
  const auto document = ParseJsonText(*text, file.string());
  if (!document) return;
  FromJson(*document);
}

void MouseConfigRecord::Save(const fs::path& file) const {
  if (keyMaps.empty()) return;
  // The UI thread and the apply worker both save; one write at a time keeps the last one whole.
  static std::mutex saving;
  const std::lock_guard<std::mutex> guard(saving);
  if (!AtomicWriteFileFrom(file, [this](FileSink& sink) { WriteJsonText(sink); }))
    DebugOutput("MouseConfig.json: cannot write " + UserDataSavePath(file).string() + ": " +
                std::strerror(errno));
}

}  // namespace mousecfg
