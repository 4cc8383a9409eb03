// The macro document side of the store: load, save, reset and the edits that keep the parsed
// document in step with the group list.
#include <chrono>
#include <ctime>

#include "macro/document/macro_json.h"
#include "macro/store/macro_store.h"
#include "platform/debug/debug_output.h"
#include "platform/fs/json_save.h"
#include "platform/fs/user_data.h"

namespace mousecfg {

namespace {

// Current UTC time as year, month, day, "T", hours, minutes, seconds and "Z" with no separators,
// 16 characters, well inside the 32-byte buffer.
std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

// Runs one edit of the parsed document: a std::exception from it, such as at() meeting a missing
// key or index, is only logged under the label what. The caller goes on, and whatever the edit
// changed before the throw stays.
void MacroStore::EditDocument(const char* what, const std::function<void()>& edit) {
  try {
    edit();
  } catch (const std::exception& e) {
    DebugOutput(std::string(what) + ": " + e.what());
  }
}

// While holdSaves_ is set, edits only change the parsed document, and the caller saves once at the
// end.
void MacroStore::SaveAfterEdit() {
  if (!holdSaves_) SaveConfig();
}

void MacroStore::LoadConfig() {
  const fs::path path = DocumentPath();
  const auto content = ReadWholeFile(path);
  if (!content) return;
  try {
    // The assignment happens only after a successful parse, so a parse error keeps the previous
    // document and group list.
    Document() = Json::parse(*content);
  } catch (const Json::exception& e) {
    DebugOutput(path.string() + ": " + e.what());
    KeepUnreadableDocument(path, *content);
    return;
  }
  // Cleared only after a good parse, so a document without "MacroGrpInfo" gives an empty list.
  groups_.clear();
  if (!Document().contains("MacroGrpInfo")) return;
  try {
    // A group that fails to read ends the loop: the groups before it stay in the list, and it and
    // those after it are left out.
    for (const Json& group : Document().at("MacroGrpInfo")) groups_.push_back(ReadGroupObject(group));
  } catch (const std::exception& e) {
    DebugOutput(path.string() + ": " + e.what());
  }
}

void MacroStore::KeepUnreadableDocument(const fs::path& path, const std::string& content) {
  // The name is the document path plus ".unreadable-" and the stamp. Names with "-1", "-2" and so
  // on are tried until one is free; an error from exists counts as not existing and ends the
  // search.
  const std::string base = path.string() + ".unreadable-" + UtcStamp();
  fs::path keep = base;
  std::error_code ec;
  for (int n = 1; fs::exists(UserDataReadPath(keep), ec); ++n) keep = base + "-" + std::to_string(n);
  if (!AtomicWriteFile(keep, content)) DebugOutput("could not keep " + keep.string());
}

bool MacroStore::SaveConfig() { return AtomicWriteJson(DocumentPath(), Document()); }

bool MacroStore::ResetConfig() {
  const fs::path document = DocumentPath();
  const fs::path backup = folder_.Resolve(kMacroBackupPath);
  if (const auto factory = ReadWholeFile(folder_.Resolve(kMacroFactoryPath))) {
    std::error_code ec;
    if (const auto current = ReadWholeFile(document)) {
      // A failed backup ends the reset before the document is touched.
      if (!AtomicWriteFile(backup, *current)) return false;
    } else if (fs::exists(UserDataReadPath(document), ec)) {
      return false;  // there is a document but it cannot be read, so it cannot be kept
    }
    const bool replaced = AtomicWriteFile(document, *factory);
    // Reloaded even when the write failed, so the group list follows whatever the file now holds.
    LoadConfig();
    return replaced;
  }
  // Without a factory file, the parsed document is backed up and then saved without its group
  // list; other top-level keys stay.
  if (!AtomicWriteJson(backup, Document())) return false;
  if (Document().is_object()) Document().erase("MacroGrpInfo");
  const bool saved = SaveConfig();
  LoadConfig();
  return saved;
}

void MacroStore::AddGroup(int position, const std::string& guid, const std::u16string& name) {
  EditDocument("AddGroup", [&] {
    // operator[] creates "MacroGrpInfo" when absent; the new group holds only its GUID and name,
    // and "MacroInfo" appears with its first macro.
    InsertIntoArray(Document()["MacroGrpInfo"], position,
                    {{"GrpGuid", DocumentText(guid)}, {"GrpName", UnitArrayJson(name)}});
  });
  SaveAfterEdit();
}

void MacroStore::WriteMacro(int group, const MacroItem& macro, int position) {
  EditDocument("WriteMacro", [&] {
    // at() turns a wrong group index into a logged error instead of adding a group.
    InsertIntoArray(Document().at("MacroGrpInfo").at(group)["MacroInfo"], position, MacroObjectJson(macro));
  });
  SaveAfterEdit();
}

void MacroStore::UpdateMacroInDocument(int group, int index) {
  EditDocument("UpdateMacroInDocument", [&] {
    // Only name, GUID and steps come from current_; other keys such as the bindings stay. A bad
    // index is logged, and the save still runs.
    Json& macro = Document().at("MacroGrpInfo").at(group).at("MacroInfo").at(index);
    macro["MacroName"] = UnitArrayJson(current_.name);
    macro["MacroGuid"] = DocumentText(current_.guid);
    macro["macData"] = MacDataJson(current_.body);
  });
  SaveAfterEdit();
}

void MacroStore::RebuildDocument() {
  EditDocument("RebuildDocument", [&] {
    // Writes groups_ over the document at the same indices, and nothing is saved here. operator[]
    // past an array's end grows it with nulls, and keys not written here stay.
    for (size_t g = 0; g < groups_.size(); ++g) {
      const MacroGroup& group = groups_[g];
      Json& groupJson = Document()["MacroGrpInfo"][g];
      groupJson["GrpName"] = UnitArrayJson(group.name);
      groupJson["GrpGuid"] = DocumentText(group.guid);
      for (size_t m = 0; m < group.macros.size(); ++m) {
        const MacroItem& macro = group.macros[m];
        Json& macroJson = groupJson["MacroInfo"][m];
        macroJson["MacroGuid"] = DocumentText(macro.guid);
        macroJson["MacroName"] = UnitArrayJson(macro.name);
        macroJson["BindKeys"] = macro.boundKeyCount;
        size_t k = 0;
        for (const auto& [device, keys] : macro.bindings) {
          Json& deviceJson = macroJson["BindKeysInfo"][k++];
          deviceJson["BindDeviceName"] = UnitArrayJson(device);
          Json data = Json::array();
          for (const KeyBinding& key : keys)
            data.push_back({{"Config", DocumentText(key.config)}, {"KeyName", DocumentText(key.keyName)}});
          deviceJson["BindKeysData"] = std::move(data);
        }
        // Devices whose bindings are gone must not come back at the next load.
        if (macroJson.contains("BindKeysInfo")) {
          Json& devices = macroJson["BindKeysInfo"];
          if (devices.is_array() && devices.size() > k)
            devices.erase(devices.begin() + static_cast<ptrdiff_t>(k), devices.end());
        }
        macroJson["macData"] = MacDataJson(macro.body);
      }
    }
  });
}

}  // namespace mousecfg
