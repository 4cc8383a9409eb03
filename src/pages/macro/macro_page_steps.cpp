// The macro page's steps: the step rows of the shown macro, the keys bound to it, its loop mode and
// repeat count, and deleting a step.
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <optional>

#include "pages/macro/macro_page.h"
#include "platform/dui/dialog_builder.h"
#include "platform/dui/option.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr const char* kStepRowSkin = "listitem.xml";
constexpr const char* kBindingRowSkin = "listBindkeys.xml";
// Largest repeat count. Both RepeatCountOf and NormaliseRepeatCount clamp to it.
constexpr int kMaxRepeatCount = 65535;
constexpr int kStepKindKeyboard = 0;
constexpr int kStepKindMouse = 1;
constexpr int kStepKindMove = 2;

// A row's kind: the tag set on its type control and the image that control shows.
struct StepKind {
  int tag;
  const char* image;
};
constexpr StepKind kKeyboardKind{kStepKindKeyboard, "MacroVanta/png/KB2.png"};
constexpr StepKind kMouseKind{kStepKindMouse, "MacroVanta/png/mouse.png"};
constexpr StepKind kMoveKind{kStepKindMove, "MacroVanta/png/move.png"};

// The image of a step's state 1..6; none for other states.
const char* StateImage(int state) {
  static constexpr std::array<const char*, 6> kImages = {
      "MacroVanta/png/KeyDown.png", "MacroVanta/png/KeyUp.png", "MacroVanta/png/2.png",
      "MacroVanta/png/1.png",       "MacroVanta/png/4.png",     "MacroVanta/png/3.png",
  };
  // For states outside 1..6 this returns nullptr, and DrawStepRow then leaves the option image as
  // it was.
  return state >= 1 && state <= 6 ? kImages[static_cast<size_t>(state - 1)] : nullptr;
}

// The kind a step code shows; none for a delay or DPI step, which show the kind of the step before.
std::optional<StepKind> KindOfCode(int code) {
  // Codes from the left button to button 5 are mouse steps. Any code not listed is a keyboard
  // step.
  if (code >= MacroStepCode::StepLeftButton && code <= MacroStepCode::StepButton5) return kMouseKind;
  if (code == MacroStepCode::StepMove) return kMoveKind;
  if (code == MacroStepCode::StepDelay || code == MacroStepCode::StepDpi) return std::nullopt;
  return kKeyboardKind;
}

// A null row, or a row with no manager, gives nullptr, so callers only need one null check.
CControlUI* SubControl(CControlUI* row, std::string_view name) {
  CPaintManagerUI* manager = row ? row->GetManager() : nullptr;
  return manager ? manager->FindSubControlByName(row, name) : nullptr;
}

// The C library's reading of a decimal number: blanks, a sign, digits up to the first other
// character, saturated.
long long LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
  return negative ? -value : value;
}

// The count an edit's text stands for, within what the record holds.
int RepeatCountOf(std::string_view text) {
  // For example, "70000" gives 65535 and "-5" gives 0.
  return static_cast<int>(std::clamp<long long>(LeadingNumber(text), 0, kMaxRepeatCount));
}

}  // namespace

// Redraws the whole macro: its bindings, its loop mode, and then one row per stored step up to
// MaxMacroSteps. stepEntries is rebuilt alongside the rows.
void MacroPage::ShowMacroSteps() {
  CListUI* steps = StepList();
  if (steps) steps->RemoveAll();
  const MacroItem& macro = store_.CurrentMacro();
  ShowBindings(macro);
  ShowLoopMode(macro);
  stepEntries.clear();
  if (!steps) return;
  for (int k = 0; k < std::min<int>(macro.body.num, MaxMacroSteps); ++k) AddStepRow(k);
}

void MacroPage::ShowBindings(const MacroItem& macro) {
  // The count covers the keys of every device. For example, devices with 2 and 3 keys show 5.
  const bool bound = !macro.bindings.empty();
  SetVisible("label_bindkeys", bound);
  size_t count = 0;
  for (const auto& [device, keys] : macro.bindings) count += keys.size();
  if (CControlUI* number = Find("label_bindkeys_num")) {
    number->SetVisible(bound);
    number->SetText(std::to_string(count));
  }
  CControlUI* panel = Find("VLayout_BindKeys_Info");
  auto* list = dynamic_cast<CListUI*>(Find("VLayout_BindKeys"));
  if (!panel || !list) return;
  list->RemoveAll();
  for (const auto& [device, keys] : macro.bindings) {
    for (const KeyBinding& key : keys) {
      CDialogBuilder builder;
      CControlUI* row = builder.Create(kBindingRowSkin, nullptr, manager_, list);
      // A row that fails to build is skipped. The panel is hidden when the list ends up empty.
      if (!row) continue;
      if (CControlUI* name = SubControl(row, "DeviceName")) name->SetText(Utf16ToUtf8(device));
      if (CControlUI* config = SubControl(row, "DeviceConfig")) config->SetText(key.keyName);
      if (CControlUI* shown = SubControl(row, "DeviceKey")) shown->SetText(key.config);
    }
  }
  list->NeedUpdate();
  panel->NeedUpdate();
  panel->SetVisible(list->GetCount() > 0);
}

void MacroPage::ShowLoopMode(const MacroItem& macro) {
  // Only the low two bits hold the mode. Any value that is neither until-release nor until-click
  // selects the count option.
  const int mode = macro.body.rptType & 3;
  std::string_view option = kOptCycleTimes;
  if (mode == CycleUntilRelease) option = kOptCycleUntilRelease;
  if (mode == CycleUntilClick) option = kOptCycleUntilClick;
  if (auto* control = dynamic_cast<COptionUI*>(Find(option))) control->Selected(true);
  if (CControlUI* edit = Find(kRepeatCountEditName)) {
    const bool counted = option == kOptCycleTimes;
    edit->SetEnabled(counted);
    // The edit is enabled only in count mode, and only then does it get the stored count.
    if (counted) edit->SetText(std::to_string(macro.body.macRpt));
  }
}

void MacroPage::AddStepRow(int step) {
  CDialogBuilder builder;
  CControlUI* row = builder.Create(kStepRowSkin, nullptr, manager_, StepList());
  const MacroStepEntry entry = store_.GetStepEntry(step);
  // The entry is pushed even when no row was built, so stepEntries keeps one entry per stored
  // step.
  stepEntries.push_back(entry);
  if (!row) return;
  CControlUI* type = SubControl(row, "type");
  // The first step has no step above it, so a leading delay or DPI step keeps the skin's image.
  if (type && !KindOfCode(entry.code) && step > 0) {
    // A delay or DPI step shows what the step before it shows.
    CListUI* steps = StepList();
    // The row just above this one, built before it.
    CControlUI* before = SubControl(steps->GetItemAt(steps->GetItemIndex(row) - 1), "type");
    if (before) {
      type->SetBkImage(before->GetBkImage());
      type->SetTag(before->GetTag());
    }
  }
  DrawStepRow(row, entry);
}

// Only what the entry decides is set. The type is set for steps with a kind, and the state image
// for states 1..6. Everything else keeps what it showed.
void MacroPage::DrawStepRow(CControlUI* row, const MacroStepEntry& entry) {
  if (CControlUI* type = SubControl(row, "type")) {
    if (const std::optional<StepKind> kind = KindOfCode(entry.code)) {
      type->SetBkImage(kind->image);
      type->SetTag(static_cast<std::uintptr_t>(kind->tag));
    }
  }
  if (CControlUI* key = SubControl(row, "key")) key->SetText(entry.text);
  if (CControlUI* option = SubControl(row, "option"); option && StateImage(entry.state))
    option->SetBkImage(StateImage(entry.state));
  if (CControlUI* delay = SubControl(row, "delay")) delay->SetText(std::to_string(entry.delay) + " ms");
}

// Reloads the entries from the store without touching the rows.
void MacroPage::RebuildStepEntries() {
  stepEntries.clear();
  const int count = std::min<int>(store_.CurrentMacro().body.num, MaxMacroSteps);
  for (int k = 0; k < count; ++k) stepEntries.push_back(store_.GetStepEntry(k));
}

void MacroPage::OnLoopOptionClick(std::string_view name) {
  const bool counted = name == kOptCycleTimes;
  // Until-release and until-click reset the count edit. They are stored with a count of 1.
  if (!counted) ShowRepeatCount("1", false);
  if (selectedGroup_ < 0 || selectedMacro_ < 0) return;
  int repeatCount = 1;
  if (CControlUI* edit = Find(kRepeatCountEditName); edit && counted) {
    edit->SetVisible(true);
    edit->SetEnabled(true);
    // Only the count option reads the edit, and its value is clamped to 0..65535.
    repeatCount = RepeatCountOf(edit->GetText());
  }
  store_.SetLoopMode(selectedGroup_, selectedMacro_, name, repeatCount);
  if (MacroHasBindings(selectedGroup_, selectedMacro_)) boundMacroEdited = true;
}

void MacroPage::DeleteSelectedStep() {
  CListUI* steps = StepList();
  if (!steps) return;
  const int row = steps->GetCurSel();
  if (row < 0) {
    MessageBox(texts.selOne);
    return;
  }
  // The row to choose next is kept as a control: the removal moves the later rows up.
  const bool last = row == steps->GetCount() - 1;
  CControlUI* next = steps->GetItemAt(last ? row - 1 : row + 1);
  if (MacroHasBindings(selectedGroup_, selectedMacro_)) boundMacroEdited = true;
  steps->RemoveAt(row);
  // After removing the only row the list is empty, so nothing is selected.
  if (steps->GetCount() > 0 && next) steps->SelectItem(steps->GetItemIndex(next));
  // The store deletes the same index the list removed, which keeps rows and steps aligned.
  store_.DeleteStep(selectedGroup_, selectedMacro_, row);
}

void MacroPage::NormaliseRepeatCount() {
  CControlUI* edit = Find(kRepeatCountEditName);
  if (!edit) return;
  // For example, "007" becomes "7", and "0" or "" becomes "1".
  const long long value = std::clamp<long long>(LeadingNumber(edit->GetText()), 1, kMaxRepeatCount);
  const std::string normal = std::to_string(value);
  // Text already in normal form is left alone. If writing the text raises another text change,
  // this check stops it from repeating.
  if (edit->GetText() != normal) edit->SetText(normal);
}

void MacroPage::StoreRepeatCount() {
  if (selectedGroup_ < 0 || selectedMacro_ < 0) return;
  CControlUI* edit = Find(kRepeatCountEditName);
  if (!edit) return;
  // Storing the count also sets the count loop mode.
  store_.SetLoopMode(selectedGroup_, selectedMacro_, kOptCycleTimes, RepeatCountOf(edit->GetText()));
}

}  // namespace mousecfg
