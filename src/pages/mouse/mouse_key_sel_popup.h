#pragma once
// MouseKeySelPopup: the key-function chooser, a panel of the main window ("ver_mousekeysel") that
// offers every function a key can take in seven tabs, the macros of the macro store in two drop
// lists, and a field that takes a keyboard key. A choice is written at once into the key's entry
// of the record's current key map, and WM_KeyFunctionChosen (1, 1) tells the main window, which
// shows it on the key's button and writes it to the mouse. The last key holding the left button
// keeps it: a change of it is put back and, once per click, a box says why.
//
// While the record field is selected the chooser holds a key capture: every key goes to the
// field (as WM_RecordKey to the main window) and nowhere else. The capture ends with the field's
// selection, with another control's selection, with "BtnRecordConfirm", and whenever the page
// stops showing the chooser (EndKeyCapture).
//
// Files: mouse_key_sel_popup.cpp (opening, what it shows, notifications and clicks),
// mouse_key_sel_choice.cpp (the choice written into the record, the left-button rule, the macro
// counts). UI thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/record/mouse_config_record.h"
#include "pages/mouse/key_chooser.h"
#include "pages/mouse/key_chooser_controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dui/key_capture.h"
#include "platform/dui/window.h"
#include "platform/keyboard/key_codes.h"
#include "platform/sys/start_program.h"

namespace mousecfg {

class CListUI;
class DeviceLink;
struct MacroItem;

class MouseKeySelPopup final : public KeyChooser {
 public:
  // startProgram is the page's, read at each use (tests replace it).
  MouseKeySelPopup(const DeviceLink& deviceLink, MessageBoxes& boxes, const ProgramStarter& startProgram);
  ~MouseKeySelPopup() override;
  MouseKeySelPopup(const MouseKeySelPopup&) = delete;
  MouseKeySelPopup& operator=(const MouseKeySelPopup&) = delete;

  void Show(CControlUI* keyControl, MouseConfigRecord* record, MacroStore* macroStore,
            CPaintManagerUI* paintManager, CWindowWnd* mainWindow, const std::string& tipText,
            const std::string& onlyOneKeyText, const std::string& okText, const std::string& cancelText,
            bool warningArmed) override;
  void OnNotify(TNotifyUI& msg) override { OnMouseKeySelNotify(msg); }
  void EndKeyCapture() override;
  bool HasKeyCapture() const override { return keyHook_.IsInstalled(); }
  void DisarmWarning() override { warningArmed_ = false; }

  // The window captured keys go to: the main window of the last opening.
  WindowHandle KeySelTargetWindow() const { return keySelTargetWindow_; }

  // --- What it shows (mouse_key_sel_popup.cpp) ---
  // The key's function code and its macro's GUIDs; 0 and empty GUIDs for a key the current key
  // map lacks.
  KeyFunctionCode ReadKeyBinding(std::string& grpGuid, std::string& macGuid) const;
  // Selects the tab of a function code (with its "selectchanged").
  void KeyFunctionTabIndex(KeyFunctionCode code);
  void ShowKeyBinding(KeyFunctionCode code, const std::string& grpGuid, const std::string& macGuid);
  // Selects the item of a fixed function (below 120) in its tab's list; a code without an item
  // leaves the selection.
  void SelectKeyFunctionItem(KeyFunctionCode code);
  void ClearMacroChoice();

  void OnMouseKeySelNotify(TNotifyUI& msg);
  void OnMouseKeySelClick(const std::string& name);

  // --- The choice (mouse_key_sel_choice.cpp) ---
  // Writes the selected tab's choice into the key's entry and gives its text; nullopt when
  // nothing was chosen (no tab, no item, no valid macro), with nothing written.
  std::optional<std::string> BuildKeySelection();
  // False when the named key holds the last left button of the current key map.
  bool MayChangeKeyFunction(const std::string& buttonName) const;

 private:
  // The recorded key (HID usage, scan code, name) and the field showing its name.
  struct RecordedKey {
    uint32_t usage = kNoHidUsage;
    uint32_t scanCode = 0;
    std::string name;
  };

  CControlUI* Find(std::string_view name) const;
  CListUI* FindList(std::string_view name) const;
  std::string KeyButtonNameOfControl() const;
  KeyEntry* KeyEntryOfControl() const;
  void ShowMacroBinding(const std::string& grpGuid, const std::string& macGuid);
  template <class Named>
  void FillDropList(CListUI& list, const char* itemName, const char* buttonName,
                    const std::vector<Named>& entries, int selected) const;
  void FillGroupList(CListUI& list, int selected) const;
  void FillMacroList(CListUI& list, int group, int selected) const;
  void OpenGroupList();
  void OpenMacroList();
  void OnGroupItemClick();
  void OnSelectChanged(const std::string& name);
  void OnItemSelect();
  void OnRecordKey(uint32_t scanCode);
  void ConfirmRecordedKey();
  void StartSoftKeyboard();
  void StartKeyCapture();
  // Puts the chooser back to the key's binding as the record holds it and warns once.
  void RevertRefusedChange();
  bool ChangeRefused() const { return !MayChangeKeyFunction(KeyButtonNameOfControl()); }
  void PostChosen() const;
  // Writes a binding into the key's entry, moving the bound-key counts of the macros with it.
  void WriteBinding(KeyFunctionCode code, const std::string& text, int group, int macro);
  bool ValidMacro(int group, int macro) const;
  // Only for a position ValidMacro accepts.
  MacroItem& MacroAt(int group, int macro) const;

  const DeviceLink& deviceLink_;
  MessageBoxes& boxes_;
  const ProgramStarter& startProgram_;

  // Fields in the order the chooser's design gives them.
  bool macroBound_ = false;
  int boundGroup_ = -1;
  int boundMacro_ = -1;
  bool ready_ = false;
  CPaintManagerUI* paintManager_ = nullptr;
  KeyFunctionCode openingCode_ = 0;
  KeyCapture keyHook_;
  RecordedKey recorded_;
  bool keyRecordedThisOpening_ = false;
  MacroStore* macroStore_ = nullptr;
  MouseConfigRecord* record_ = nullptr;
  CControlUI* keyControl_ = nullptr;
  CWindowWnd* mainWindow_ = nullptr;
  std::string tipText_;
  std::string onlyOneKeyText_;
  std::string okText_;
  std::string cancelText_;
  bool warningArmed_ = false;
  WindowHandle keySelTargetWindow_ = kNoWindow;
};

}  // namespace mousecfg
