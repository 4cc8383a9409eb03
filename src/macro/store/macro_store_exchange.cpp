// Import and export of one macro group: ".Macro.Config" files (the group's JSON as the macro
// document holds it) and ".dat" macro files (import only).
#include <charconv>
#include <map>
#include <optional>

#include "macro/document/macro_json.h"
#include "macro/exchange/dat_record.h"
#include "macro/store/macro_store.h"
#include "platform/debug/debug_output.h"
#include "platform/fs/json_save.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

const FileFilter kConfigFilter{"Config Flie(*.Macro.Config)", "*.Macro.Config"};
const FileFilter kDatFilter{"Dat File(*.dat)", "*.dat"};
constexpr int kDatFilterIndex = 1;
constexpr const char* kDefaultExtension = "Config";
constexpr const char* kLockMarker = "MacMd5";

std::u16string NameOfRecord(const MacroRecord& record) {
  std::u16string name(record.macName.begin(), record.macName.end());
  return name.substr(0, name.find(u'\0'));
}

// Where a group with this GUID sits in the document's group list, -1 when it is not there.
int DocumentGroupIndex(const Json& document, const std::string& guid) {
  if (!document.contains("MacroGrpInfo") || !document["MacroGrpInfo"].is_array()) return -1;
  const Json& groups = document["MacroGrpInfo"];
  for (size_t g = 0; g < groups.size(); ++g)
    if (groups[g].is_object() && groups[g].value("GrpGuid", Json()) == guid) return static_cast<int>(g);
  return -1;
}

// The record number a key of [Macros] names: a key that a "%d" of the number reads back as.
std::optional<int> RecordNumber(std::string_view key) {
  int number = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
  if (error != std::errc() || end != key.data() + key.size() || number < 0 || std::to_string(number) != key)
    return std::nullopt;
  return number;
}

}  // namespace

void MacroStore::ShowImportError(CWindowWnd* owner) {
  messageBoxes_.ShowMessageBoxModeless(owner, texts_.errorTitle, texts_.importError, 0, texts_.ok);
}

bool MacroStore::ImportGroup(int position, CWindowWnd* owner) {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Open;
  request.owner = owner;
  request.filters = {kConfigFilter, kDatFilter};
  request.defaultExtension = kDefaultExtension;
  const auto chosen = fileDialogs_.Show(request);
  if (!chosen) return false;
  auto content = ReadWholeFile(chosen->path);
  if (!content) return false;
  try {
    const std::string title = chosen->path.filename().string();
    if (title.find(".dat") != std::string::npos && chosen->filterIndex == kDatFilterIndex)
      return ImportDat(chosen->path, IniSnapshot::FromBytes(std::move(*content)), position, owner);
    return ImportMacroConfig(*content, position, owner);
  } catch (const std::exception& e) {
    holdSaves_ = false;
    DebugOutput(std::string("ImportGroup: ") + e.what());
    ShowImportError(owner);
    return false;
  }
}

void MacroStore::ParseDatFile(const fs::path& path) { ParseDat(IniSnapshot::Read(path)); }

void MacroStore::ParseDat(const IniSnapshot& dat) {
  importedRecords_.clear();
  locked_ = dat.String("Init", "MacMd5") == kLockMarker;
  const int count = static_cast<int16_t>(dat.Int("Macros", "macroNum"));
  std::map<int, std::string_view> records;  // record number -> its text; the first key wins
  for (const auto& [key, value] : dat.SectionViews("Macros"))
    if (const auto number = RecordNumber(key); number && *number < count) records.emplace(*number, value);
  const auto toUsage = [this](uint8_t virtualKey) { return VirtualKeyToHidUsage(virtualKey); };
  importedRecords_.reserve(records.size());
  for (const auto& [number, text] : records)
    importedRecords_.push_back(DecodeDatRecord(IniUnquotedView(text), toUsage));
}

bool MacroStore::ImportDat(const fs::path& path, const IniSnapshot& dat, int position, CWindowWnd* owner) {
  if (dat.Int("Init", "DAT_VER") != kDatVersion) {
    ShowImportError(owner);
    return false;
  }
  ParseDat(dat);
  scratch_.clear();
  for (const MacroRecord& record : importedRecords_)
    scratch_.push_back(MacroItem{NewGuid(), NameOfRecord(record), record, 0, {}});

  std::u16string title = Utf8ToUtf16(path.filename().string());
  title.resize(title.size() >= 4 ? title.size() - 4 : 0);
  const std::string guid = NewGuid();
  const std::u16string name = NextGroupName(title);
  holdSaves_ = true;  // one save once the whole group is in the document
  AddGroup(position, guid, name);
  const int group = DocumentGroupIndex(Document(), DocumentText(guid));
  if (group < 0) {
    holdSaves_ = false;
    LoadConfig();
    ShowImportError(owner);
    return false;
  }
  // The group list takes the group as a read of the saved document would give it.
  MacroGroup imported = GroupObjectReadBack(guid, name);
  imported.macros.reserve(scratch_.size());
  for (size_t k = 0; k < scratch_.size(); ++k) {
    WriteMacro(group, scratch_[k], static_cast<int>(k));
    imported.macros.push_back(MacroObjectReadBack(scratch_[k]));
  }
  if (!scratch_.empty()) current_ = scratch_.back();
  holdSaves_ = false;
  return SaveImportedGroup(group, std::move(imported), owner);
}

bool MacroStore::ImportMacroConfig(const std::string& content, int position, CWindowWnd* owner) {
  Json group = Json::parse(content);
  if (FindGrpNameKey(group) == group.end()) {
    ShowImportError(owner);
    return false;
  }
  const std::string guid = DocumentText(NewGuid());
  group["GrpName"] = UnitArrayJson(NextGroupName(ReadUnitArray(group.at("GrpName"))));
  group["GrpGuid"] = guid;
  group["bEncrypt"] = 0;
  // A group the loader cannot read would end every later load at it and hide the groups behind;
  // one it can read is what a load of the saved document gives.
  MacroGroup imported = ReadGroupObject(group);
  InsertIntoArray(Document()["MacroGrpInfo"], position, std::move(group));
  return SaveImportedGroup(DocumentGroupIndex(Document(), guid), std::move(imported), owner);
}

bool MacroStore::SaveImportedGroup(int group, MacroGroup imported, CWindowWnd* owner) {
  // The other groups are as the document holds them, so only the new one joins the list: reading
  // the whole file back would take longer than the import itself.
  const bool saved = SaveConfig();
  if (saved && groups_.size() + 1 == Document()["MacroGrpInfo"].size() &&
      static_cast<size_t>(group) <= groups_.size()) {
    groups_.insert(groups_.begin() + group, std::move(imported));
    return true;
  }
  return ReloadAfterImport(saved, owner);
}

bool MacroStore::ReloadAfterImport(bool saved, CWindowWnd* owner) {
  LoadConfig();  // after a failed save this puts back what the file holds
  if (!saved) ShowImportError(owner);
  return saved;
}

bool MacroStore::ExportGroup(int group, CWindowWnd* owner) {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Save;
  request.owner = owner;
  request.filters = {kConfigFilter};
  request.defaultExtension = kDefaultExtension;
  const auto chosen = fileDialogs_.Show(request);
  if (!chosen || chosen->path.empty()) return true;  // nothing chosen, nothing to write

  Json copy;
  try {
    copy = Document().at("MacroGrpInfo").at(group);
  } catch (const std::exception& e) {
    DebugOutput(std::string("ExportGroup: ") + e.what());
    return false;
  }
  try {
    for (Json& macro : copy["MacroInfo"]) {
      macro["BindKeys"] = 0;
      macro.erase("BindKeysInfo");
    }
  } catch (const std::exception& e) {
    DebugOutput(std::string("ExportGroup: ") + e.what());
  }
  return AtomicWriteJson(chosen->path, copy);
}

}  // namespace mousecfg
