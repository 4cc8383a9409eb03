#pragma once
// The macro model: the ordered macro groups, the one current macro that the macro page shows and
// edits, the parsed macro document kept beside them, and the state the recorder and the step
// popup keep here. Every group or macro operation changes the groups and the document together
// and writes the document at once, so the file mirrors what the user sees.
//
// A macro is identified by its group GUID together with its macro GUID (an imported group keeps
// its macros' GUIDs); names are only shown.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "macro/record/macro_item.h"
#include "macro/record/macro_record.h"
#include "macro/record/macro_step_entry.h"
#include "macro/store/macro_names.h"
#include "platform/dialogs/dialogs.h"
#include "platform/fs/fs.h"
#include "platform/keyboard/key_codes.h"
#include "platform/random/random.h"
#include "platform/time/clock.h"

namespace mousecfg {

class IniSnapshot;

inline constexpr const char* kMacroDocumentPath = "./res/MacroVanta/MacroData/macroConfig.json";
inline constexpr const char* kMacroBackupPath = "./res/MacroVanta/MacroData/macroConfig.json.bak";
inline constexpr const char* kMacroFactoryPath = "./res/MacroVanta/MacroDataReset/macroConfigReset.json";

// Message texts from the macro page's language table.
struct MacroStoreTexts {
  std::string errorTitle;         // "Error"
  std::string importError;        // "ImportErr"
  std::string ok;                 // "MessageOK"
  std::string cancel;             // "MessageCancel"
  std::string notice = "提示框";  // "Notice": the caption of the store's plain boxes
};

// An installed keyboard capture; releasing the handle removes the capture.
using KeyHookHandle = std::shared_ptr<void>;

// What the recorder keeps between key events of one recording, and the last event of all
// recordings (a first event that repeats it is taken for the key's auto-repeat).
struct RecorderState {
  static constexpr int kHeldKeySlots = 9;
  int stepIndex = 0;  // the next step to record
  std::array<uint32_t, kHeldKeySlots> heldKeys{};
  int heldCount = 0;
  int keyDownCount = 0;
  int keyUpCount = 0;
  int lastRecordedStep = 0;
  // Kept from one recording to the next.
  uint32_t lastScanCode = 0;
  uint32_t lastKeyMessage = 0;
  Millis lastEventTime{0};  // universal time of day

  // A new recording: no step, no key held.
  void Restart();
};

// What MacroStore::RecordKeyEvent makes of a key event.
inline constexpr const char* kRecordError = "Error";  // no step: a repeat or a key not held
inline constexpr const char* kRecordOver = "Over";    // the step is kept and the macro is full

class MacroStore {
 public:
  MacroStore(ProgramFolder folder, FileDialogs& fileDialogs, MessageBoxes& messageBoxes,
             RandomSource& random = SystemRandom(), Clock& clock = SystemClock());
  ~MacroStore();
  MacroStore(const MacroStore&) = delete;
  MacroStore& operator=(const MacroStore&) = delete;

  // --- Texts and keyboard tables ---
  void SetTexts(MacroStoreTexts texts) { texts_ = std::move(texts); }
  const MacroStoreTexts& Texts() const { return texts_; }
  void SetLanguageIndex(int index) { languageIndex_ = index; }
  // Virtual-key code -> HID usage by the table of the language index.
  uint8_t VirtualKeyToHidUsage(uint8_t virtualKey) const;

  // --- The model ---
  const std::vector<MacroGroup>& Groups() const { return groups_; }
  // The mouse page records its key bindings in the macros through this.
  std::vector<MacroGroup>& Groups() { return groups_; }
  MacroItem& CurrentMacro() { return current_; }
  const MacroItem& CurrentMacro() const { return current_; }
  // Set by a ".dat" import that carries the marker; while set, no step can be inserted.
  bool Locked() const { return locked_; }
  RecorderState& Recorder() { return recorder_; }
  // Released first by the destructor: no key is captured for a store that is gone.
  KeyHookHandle recorderHook;
  KeyHookHandle popupHook;

  // --- Names ---
  std::string NewGuid() { return NewGuidText(random_); }
  std::u16string NextGroupName(const std::u16string& base) const;
  std::u16string NextMacroName(const std::u16string& base, int group) const;

  // --- Groups and macros (indexes count from 0; index -1 inserts at the front) ---
  void NewGroup(int index, const std::u16string& name);
  bool RenameGroup(int index, const std::u16string& name);
  bool DeleteGroup(int index);
  bool NewMacro(int group, int index, const std::u16string& name);
  bool RenameMacro(int group, int index, const std::u16string& name);
  bool DeleteMacro(int group, int index);
  // The current macro becomes a copy of the macro at (group, index).
  const MacroItem& SelectMacro(int group, int index);

  // --- Editing the current macro; each writes it back over (group, index) and saves ---
  bool SetLoopMode(int group, int index, std::string_view optionName, int repeatCount);
  bool InsertStep(int group, int index, int position, const MacroStepEntry& step);
  bool DeleteStep(int group, int index, int position);

  // --- The recorder (macro_store_recorder.cpp) ---
  // One key event (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP) as a step of the current
  // macro: the key's name, kRecordError or kRecordOver. Each step's delay is the time until the
  // next event (at most 50 s), the newest 20 ms.
  std::string RecordKeyEvent(uint32_t scanCode, uint32_t message);
  // The current macro counts every step recorded so far (the newest included) and nothing else,
  // once; its repeat count becomes 1.
  void CountRecordedSteps();
  // Ends the recording: the recorded steps (and nothing behind them) become the macro at (group,
  // index), the capture is removed.
  bool CommitRecording(int group, int index);
  // Writes the current macro over the group's macro at (group, index) and into the document.
  bool StoreCurrentMacro(int group, int index);
  MacroStepEntry GetStepEntry(int step) const;

  // --- The document (macro_store_document.cpp) ---
  void LoadConfig();
  bool SaveConfig();
  // Keeps a backup of the document, then puts the factory copy in its place (without a factory
  // copy: a document without groups) and loads it. False, with nothing changed, when the backup
  // could not be written; false also when the factory copy could not be put in place.
  bool ResetConfig();
  void AddGroup(int position, const std::string& guid, const std::u16string& name);
  void WriteMacro(int group, const MacroItem& macro, int position);
  void UpdateMacroInDocument(int group, int index);
  // Rewrites every group and macro of the document from the model, bindings included; does not
  // save.
  void RebuildDocument();
  fs::path DocumentPath() const { return folder_.Resolve(kMacroDocumentPath); }

  // --- Exchange files (macro_store_exchange.cpp) ---
  bool ImportGroup(int position, CWindowWnd* owner);
  // False when the file could not be written; a cancelled dialog writes nothing and is no error.
  bool ExportGroup(int group, CWindowWnd* owner);
  // Fills ImportedRecords() from a ".dat" file and sets or clears the lock flag. The records are
  // those of the keys "0".."macroNum-1" that the file holds, in key order: a count the file
  // claims takes no room or time of its own.
  void ParseDatFile(const fs::path& path);
  const std::vector<MacroRecord>& ImportedRecords() const { return importedRecords_; }

 private:
  bool ValidMacro(int group, int index) const;
  // Runs a document edit; an error of the JSON library goes to the debugger output.
  void EditDocument(const char* what, const std::function<void()>& edit);
  // Saves unless a multi-step edit holds the saves back for one save at its end.
  void SaveAfterEdit();
  void KeepUnreadableDocument(const fs::path& path, const std::string& content);
  void ParseDat(const IniSnapshot& dat);
  bool ImportDat(const fs::path& path, const IniSnapshot& dat, int position, CWindowWnd* owner);
  bool ImportMacroConfig(const std::string& content, int position, CWindowWnd* owner);
  // Saves after group (a document index) was imported, and puts imported there in the group list.
  bool SaveImportedGroup(int group, MacroGroup imported, CWindowWnd* owner);
  bool ReloadAfterImport(bool saved, CWindowWnd* owner);
  void ShowImportError(CWindowWnd* owner);
  // The parsed document; the JSON library stays out of this header.
  nlohmann::json& Document() { return *document_; }

  ProgramFolder folder_;
  FileDialogs& fileDialogs_;
  MessageBoxes& messageBoxes_;
  RandomSource& random_;
  Clock& clock_;
  MacroStoreTexts texts_;
  int languageIndex_ = 0;
  MacVkAndText vkTables_;
  std::vector<MacroGroup> groups_;
  std::vector<MacroItem> scratch_;
  std::vector<MacroRecord> importedRecords_;
  MacroItem current_;
  std::unique_ptr<nlohmann::json> document_;
  RecorderState recorder_;
  bool locked_ = false;
  bool holdSaves_ = false;
};

}  // namespace mousecfg
