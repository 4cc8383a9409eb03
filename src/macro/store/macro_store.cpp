#include "macro/store/macro_store.h"

#include <algorithm>

#include "macro/document/macro_json.h"
#include "platform/debug/debug_output.h"

namespace mousecfg {

namespace {

constexpr const char* kDeleteFromEmptyGroupText = " DeleteMacro  !";
constexpr const char* kStepLimitText = " More than limit!";

// Where "right after index" lands in a list of size (index -1: the front).
int InsertionPoint(int index, size_t size) { return std::clamp(index + 1, 0, static_cast<int>(size)); }

template <typename T>
std::vector<std::u16string> NamesOf(const std::vector<T>& items) {
  std::vector<std::u16string> names;
  for (const auto& item : items) names.push_back(item.name);
  return names;
}

}  // namespace

MacroStore::MacroStore(ProgramFolder folder, FileDialogs& fileDialogs, MessageBoxes& messageBoxes,
                       RandomSource& random, Clock& clock)
    : folder_(std::move(folder)),
      fileDialogs_(fileDialogs),
      messageBoxes_(messageBoxes),
      random_(random),
      clock_(clock),
      document_(std::make_unique<Json>()) {}

MacroStore::~MacroStore() {
  recorderHook.reset();
  popupHook.reset();
}

uint8_t MacroStore::VirtualKeyToHidUsage(uint8_t virtualKey) const {
  return vkTables_.VirtualKeyToHidUsage(virtualKey, languageIndex_);
}

std::u16string MacroStore::NextGroupName(const std::u16string& base) const {
  return NextNumberedName(base, NamesOf(groups_));
}

std::u16string MacroStore::NextMacroName(const std::u16string& base, int group) const {
  if (group < 0 || group >= static_cast<int>(groups_.size())) return base;
  return NextNumberedName(base, NamesOf(groups_[group].macros));
}

bool MacroStore::ValidMacro(int group, int index) const {
  return group >= 0 && group < static_cast<int>(groups_.size()) && index >= 0 &&
         index < static_cast<int>(groups_[group].macros.size());
}

void MacroStore::NewGroup(int index, const std::u16string& name) {
  MacroGroup group{NewGuid(), name, {}};
  const bool wasEmpty = groups_.empty();
  const int at = InsertionPoint(index, groups_.size());
  const std::string guid = group.guid;
  groups_.insert(groups_.begin() + at, std::move(group));
  AddGroup(wasEmpty ? 0 : index + 1, guid, name);
}

bool MacroStore::RenameGroup(int index, const std::u16string& name) {
  if (index < 0 || index >= static_cast<int>(groups_.size())) return false;
  groups_[index].name = name;
  EditDocument("RenameGroup",
               [&] { Document().at("MacroGrpInfo").at(index)["GrpName"] = UnitArrayJson(name); });
  SaveAfterEdit();
  return true;
}

bool MacroStore::DeleteGroup(int index) {
  if (index < 0 || index >= static_cast<int>(groups_.size())) return false;
  EditDocument("DeleteGroup", [&] { Document().at("MacroGrpInfo").erase(static_cast<size_t>(index)); });
  SaveAfterEdit();
  groups_.erase(groups_.begin() + index);
  return true;
}

bool MacroStore::NewMacro(int group, int index, const std::u16string& name) {
  if (group < 0 || group >= static_cast<int>(groups_.size())) return false;
  auto& macros = groups_[group].macros;
  current_ = MacroItem{NewGuid(), name, MacroRecord{}, 0, {}};
  const bool wasEmpty = macros.empty();
  macros.insert(macros.begin() + InsertionPoint(index, macros.size()), current_);
  WriteMacro(group, current_, wasEmpty ? 0 : index + 1);
  return true;
}

bool MacroStore::RenameMacro(int group, int index, const std::u16string& name) {
  if (!ValidMacro(group, index)) return false;
  groups_[group].macros[index].name = name;
  current_.name = name;
  return StoreCurrentMacro(group, index);
}

bool MacroStore::DeleteMacro(int group, int index) {
  if (group < 0 || group >= static_cast<int>(groups_.size())) return false;
  auto& macros = groups_[group].macros;
  if (macros.empty()) {
    messageBoxes_.SystemMessageBox(nullptr, kDeleteFromEmptyGroupText, texts_.notice);
    return false;
  }
  if (index < 0 || index >= static_cast<int>(macros.size())) return false;
  macros.erase(macros.begin() + index);
  EditDocument("DeleteMacro", [&] {
    Document().at("MacroGrpInfo").at(group).at("MacroInfo").erase(static_cast<size_t>(index));
  });
  SaveAfterEdit();
  return true;
}

const MacroItem& MacroStore::SelectMacro(int group, int index) {
  if (ValidMacro(group, index)) current_ = groups_[group].macros[index];
  return current_;
}

bool MacroStore::StoreCurrentMacro(int group, int index) {
  if (!ValidMacro(group, index)) return false;
  groups_[group].macros[index] = current_;
  UpdateMacroInDocument(group, index);
  return true;
}

bool MacroStore::SetLoopMode(int group, int index, std::string_view optionName, int repeatCount) {
  if (!ValidMacro(group, index)) return false;
  current_.body.rptType = EncodeLoopMode(current_.body.rptType, optionName);
  current_.body.macRpt = static_cast<uint16_t>(repeatCount);
  return StoreCurrentMacro(group, index);
}

bool MacroStore::InsertStep(int group, int index, int position, const MacroStepEntry& step) {
  if (locked_ || !ValidMacro(group, index)) return false;
  MacroStepValues values{static_cast<uint8_t>(step.code), static_cast<uint8_t>(step.state),
                         static_cast<uint32_t>(step.delay)};
  if (values.code == MacroStepCode::StepMove) {
    const MacroExtra distances = ParseMoveText(step.text);
    values.x = distances.x;
    values.y = distances.y;
  }
  if (!InsertRecordStep(current_.body, position, values)) {
    messageBoxes_.SystemMessageBox(nullptr, kStepLimitText, texts_.notice);
    return false;
  }
  return StoreCurrentMacro(group, index);
}

bool MacroStore::DeleteStep(int group, int index, int position) {
  if (!ValidMacro(group, index)) return false;
  DeleteRecordStep(current_.body, position);
  return StoreCurrentMacro(group, index);
}

MacroStepEntry MacroStore::GetStepEntry(int step) const {
  if (step < 0 || step >= MaxMacroSteps) return {};
  return MacroStepEntryAt(current_.body, step);
}

}  // namespace mousecfg
