#pragma once
// MacroPage: the macro page of the main window. It shows the macro groups and their macros as a
// tree, the steps of the chosen macro as rows, its loop mode and repeat count and the mouse keys
// bound to it, and turns the user's edits into operations of the macro store (which saves the
// macro document after each). The tree's commands (new, rename, delete, import, export, reset)
// are here too.
//
// It has no window of its own: its controls belong to the main window's skin and are found by name
// through the main window's paint manager; a control the skin lacks is skipped. The main window
// owns the store and the page, initialises the page at "windowinit" and hands it every
// notification while the page is shown.
//
// Groups and macros are found by place, never by name: a group is the n-th group row of the tree, a
// macro the m-th child of its group, kept equal to the store's order by every change. Names repeat
// (an imported group keeps its macros' names), so they are only shown.
//
// UI thread only.
//
// Files: macro_page.cpp (start-up, texts, layout, the tree and its selection),
// macro_page_steps.cpp (the step rows, the binding panel, the loop mode and repeat count, deleting
// a step), macro_page_notify.cpp (notifications, clicks, the insert menu),
// macro_tree_commands.cpp (the tree's commands and its context menus), macro_page_recorder.cpp
// (recording keys into the shown macro), macro_page_step_popup.cpp (the step popup's result).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "macro/record/macro_step_entry.h"
#include "macro/store/macro_store.h"
#include "pages/macro/macro_step_edit.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dui/notify.h"
#include "platform/dui/paint_manager.h"
#include "platform/dui/tree_view.h"
#include "platform/dui/window.h"
#include "platform/fs/fs.h"

namespace mousecfg {

inline constexpr const char* kMacroTreeName = "tre_Macro_GroupDisplay";
inline constexpr const char* kMacroStepListName = "list_Macro_KeyDisplay";
inline constexpr const char* kRepeatCountEditName = "Edit_Macro_Time";
inline constexpr const char* kRenameEditName = "EditGrpNodeAll";
// Sent (asynchronously) to open the name edit over the node of the menu; the menu item's name is
// the payload.
inline constexpr std::string_view kRenameOpenNotification = "EditFoucs";
// The step popup's results.
inline constexpr std::string_view kStepPopupClosedNotification = "macsetclose";
inline constexpr std::string_view kStepPopupCancelledNotification = "macsetcancel";
// A key for the recorder, handed over by the main window.
inline constexpr std::string_view kRecordKeyNotification = "Recording_KeyUp";
inline constexpr const char* kRecordButtonName = "btn_Macro_Record";

// The tree node kinds, kept as the node's tag.
enum MacroNodeKind : int { kGroupNode = 1, kMacroNode = 2 };

// The page's texts of the current language, by their language ids; the defaults are the English
// ones.
struct MacroPageTexts {
  std::string newMacro = "New macro";  // "New Macro"
  std::string jsonWarn =
      "The page layout file cannot be read; the page keeps its plain layout.";  // "Json Warn"
  std::string tip = "Note";                                                     // "Tip"
  std::string recordWarn = "The macro is full: the recording has stopped.";     // "RecordWarn"
  std::string newGroup = "New group";                                           // "New Group"
  std::string exceed = "The macro is too long for the mouse's memory.";         // "Exceed"
  std::string selMacro = "Choose a macro first.";                               // "SelMacro"
  std::string delMacro = "Delete the chosen item?";                             // "DelMacro"
  std::string selWarn = "Choose a macro first.";                                // "SelWarn"
  std::string selOne = "Choose one step.";                                      // "SelOne"
  std::string ok = "OK";                                                        // "MessageOK"
  std::string cancel = "Cancel";                                                // "MessageCancel"
  std::string writeError = "The macro file could not be written.";              // "WriteErr"
  std::string errorTitle = "Error";                                             // "Error"
  std::string importError = "The file cannot be imported.";                     // "ImportErr"
  std::string notice = "提示框";  // "Notice": until a language file gives it, the store's caption as it was
};

// What ending a recording does with the record button.
enum class RecordButton {
  kUncheck,  // the recording ends by itself: the button is unchecked here
  kLeave,    // the recording ends by the button's click, which unchecks it
};

// Opens the step popup for a step and an edit mode.
using StepPopupOpener = std::function<void(const MacroStepEntry& step, MacroStepEditMode mode)>;

class MacroPage {
 public:
  MacroPage(MacroStore& store, ProgramFolder folder, MessageBoxes& boxes);
  MacroPage(const MacroPage&) = delete;
  MacroPage& operator=(const MacroPage&) = delete;

  // --- Start-up, texts, layout and the tree (macro_page.cpp) ---
  // Takes the page's texts from languageTexts (ids compared without regard to case, a later pair
  // winning) and gives the store its texts and language index.
  void ApplyLanguage();
  // Once, at "windowinit": the layout, the macro document, the tree with its first row chosen.
  // Gives the names the layout described.
  std::vector<std::string> Init(CPaintManagerUI* manager, CWindowWnd* window);
  // Reads and applies skinFolder's "/MacroVanta/Macro.json"; a file that cannot be read or parsed
  // is said in a box and counts as an empty description.
  void ApplyLayout();
  // Every group and macro of the store as a tree node, all closed.
  void FillGroupTree();
  // The first row chosen (as a user's choice), when there is one.
  void SelectFirstRow();
  // The tree's chosen row becomes the shown group or macro.
  void OnTreeSelect(std::string_view senderName);

  // --- The steps (macro_page_steps.cpp) ---
  // Draws the store's current macro: the binding panel, the loop mode, the step rows.
  void ShowMacroSteps();

  // --- Notifications (macro_page_notify.cpp) ---
  void OnNotify(TNotifyUI& msg);
  void OnClick(std::string_view name, CControlUI* sender);
  // "MyMenuClick": the insert menu's items and the tree menus' items.
  void OnMenuCommand(TNotifyUI& msg);
  void OnEditFinished(std::string_view name);

  // --- The step popup (macro_page_step_popup.cpp) ---
  // Runs the step popup over the main window with the page's popup texts until it closes.
  void OpenStepPopup(const MacroStepEntry& step, MacroStepEditMode mode);
  // "macsetclose" (wParam the edit mode, the step as payload): the step goes into the shown macro,
  // inserted or over the selected step, and the macro is saved; a macro then over the device's
  // budget is said in a box.
  void OnStepPopupClosed(const TNotifyUI& msg);

  // --- The recorder (macro_page_recorder.cpp) ---
  // The record button's click, before the button toggles: starts or ends a recording.
  void ToggleRecording();
  // A "Recording_KeyUp" notification (wParam virtual key, lParam scan code) with its key message
  // (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP); nothing unless a recording runs.
  void OnRecordKeyMessage(const TNotifyUI& msg, UINT message);
  // Shows the step just recorded as the last row.
  void AppendRecordedStep();
  // Stores the recording in the shown macro and removes the key capture.
  void FinishRecording(RecordButton button);
  // Ends a running recording from outside the page (the link to the mouse went away).
  void StopRecording();
  bool IsRecording() const { return recording; }
  // The box that tells the user to stop the recording before doing anything else.
  void WarnRecordingRuns();

  // --- Tree commands (macro_tree_commands.cpp) ---
  // A group node (kGroupNode, from "node.xml") or a macro node (kMacroNode, "node2.xml") showing
  // name; null for another kind.
  CTreeNodeUI* CreateTreeNode(int kind, const std::string& name);
  // A new group right after the chosen one, chosen; false when nothing was added.
  bool AddNewGroup();
  // A new macro right after the chosen macro (or last in the chosen group), chosen and shown.
  bool AddNewMacro();
  // "group_rename", "GroupDelete", "group_import", "group_export", "group_reset", "marco_rename",
  // "marco_delete" on the node the menu was opened on.
  void RunTreeMenuCommand(TNotifyUI& msg, std::string_view item);
  // The group menu of an empty tree, at point (screen coordinates): import and reset only.
  void OpenEmptyTreeMenu(POINT point);

  int SelectedGroup() const { return selectedGroup_; }
  int SelectedMacro() const { return selectedMacro_; }
  MacroStore& Store() { return store_; }

  // --- Fields the main window and the languages read and write ---
  std::vector<std::string> describedControls;
  std::string skinFolder = "./res_black";
  // A macro with key bindings was changed: the main window writes the macros to the mouse.
  bool boundMacroEdited = false;
  MacroPageTexts texts;
  bool recording = false;
  // The window the recorder's key capture sends the keys to (the main window, set by Init).
  WindowHandle recorderTargetWindow = kNoWindow;
  int languageIndex = 0;
  std::vector<std::pair<std::string, std::string>> languageTexts;  // "Macro" section: (key, text)
  // "MacroPopUI" section; until the language file fills it, the English texts of the ids the step
  // popup sets itself.
  std::vector<std::pair<std::string, std::string>> popupTexts = {{"Insert item", "Insert step"},
                                                                 {"Edit item", "Edit step"},
                                                                 {"MouseType", "Mouse button"},
                                                                 {"XYType", "Pointer move"},
                                                                 {"KeyboardValue", "Keyboard key"}};
  std::vector<MacroStepEntry> stepEntries;
  MacroStepEditMode insertMode = kChangeStep;
  StepPopupOpener openStepPopup;  // by default OpenStepPopup

 private:
  // Where a node stands: its group and, for a macro node, its place in the group (else -1).
  struct NodePlace {
    int group = -1;
    int macro = -1;
  };

  CControlUI* Find(std::string_view name) const;
  CTreeViewUI* Tree() const;
  CListUI* StepList() const;
  void SetVisible(std::string_view name, bool visible);
  void SetLoopOptionsVisible(bool visible);
  // "Edit_Macro_Time" shown with text, enabled or not.
  void ShowRepeatCount(const std::string& text, bool enabled);
  int MessageBox(const std::string& text, MessageBoxSkin skin = MessageBoxSkin::Msg2);
  void ShowWriteError();

  // The tree by place (macro_page.cpp).
  NodePlace PlaceOf(CTreeNodeUI* node) const;
  CTreeNodeUI* GroupNode(int group) const;
  CTreeNodeUI* MacroNode(int group, int macro) const;
  // Chooses the row as a user's choice does, without a notification.
  void SelectRow(int row);
  void ShowGroup(int group);
  void ShowMacro(int group, int macro);
  bool MacroHasBindings(int group, int macro) const;
  // Whether the place names a group (macro -1) or a macro the store holds.
  bool InStore(NodePlace place) const;

  // The steps (macro_page_steps.cpp).
  void ShowBindings(const MacroItem& macro);
  void ShowLoopMode(const MacroItem& macro);
  void AddStepRow(int step);
  // The row's icon (none for a delay or DPI step), key text, state image and delay.
  void DrawStepRow(CControlUI* row, const MacroStepEntry& entry);
  void RebuildStepEntries();
  void OnLoopOptionClick(std::string_view name);
  void DeleteSelectedStep();
  void NormaliseRepeatCount();
  void StoreRepeatCount();

  // Notifications (macro_page_notify.cpp).
  void OpenInsertMenu();
  void OnModifyClick(CControlUI* sender);
  void OnInsertMenuItem(std::string_view item);
  void SelectRowOf(CControlUI* control);

  // The recorder (macro_page_recorder.cpp).
  void StartRecording();
  // Unchecks the record button once its own click has toggled it.
  void LeaveRecordButtonUnchecked();

  // Tree commands (macro_tree_commands.cpp).
  void OpenNodeMenu(CTreeNodeUI* node, POINT screenPoint);
  void OpenRenameEdit(std::string_view item);
  // On "return" a blank name closes the edit; on leaving it the edit stays.
  enum class RenameEnd { kReturn, kLeave };
  void CommitRename(RenameEnd end);
  void CloseRenameEdit();
  void DeleteGroup();
  void DeleteMacro();
  void ImportGroup();
  void ExportGroup();
  void ResetGroups();
  bool ConfirmBoundDelete();

  MacroStore& store_;
  ProgramFolder folder_;
  MessageBoxes& boxes_;
  CPaintManagerUI* manager_ = nullptr;
  CWindowWnd* window_ = nullptr;
  CTreeNodeUI* menuNode_ = nullptr;    // the node a context menu was opened on
  CTreeNodeUI* renameNode_ = nullptr;  // the node whose name is being edited
  int selectedGroup_ = 0;
  int selectedMacro_ = -1;
};

}  // namespace mousecfg
