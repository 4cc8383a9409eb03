// The macro page's side of the step popup: opening it, and writing the step it gives back into
// the shown macro.
#include <any>

#include "pages/macro/macro_page.h"
#include "pages/macro/pop_macro_set_wnd.h"

namespace mousecfg {

// The popup gets the step, the store that keeps its key capture, and the mode. Its result comes
// back as kStepPopupClosedNotification.
void MacroPage::OpenStepPopup(const MacroStepEntry& step, MacroStepEditMode mode) {
  if (!window_) return;
  CPopMacroSetWnd::Open(*window_, popupTexts, {step, &store_, mode});
}

// The payload is the edited step and wParam is the mode. Anything else, or a chosen place the
// store does not hold, is ignored.
void MacroPage::OnStepPopupClosed(const TNotifyUI& msg) {
  const auto* step = std::any_cast<MacroStepEntry>(&msg.payload);
  const int mode = static_cast<int>(msg.wParam);
  if (!step || (mode != kInsertBefore && mode != kInsertAfter && mode != kChangeStep)) return;
  if (!InStore({selectedGroup_, selectedMacro_}) || selectedMacro_ < 0) return;
  CListUI* steps = StepList();
  const int selected = steps ? steps->GetCurSel() : -1;
  // With no selection, the step is edited or inserted at row 0.
  const int row = selected < 0 ? 0 : selected;
  if (mode == kChangeStep) {
    MacroRecord& body = store_.CurrentMacro().body;
    // The row must lie within both num and MaxMacroSteps. The entry, the row and the body are
    // changed in place, and then the macro is stored.
    if (row < body.num && row < MaxMacroSteps) {
      if (row < static_cast<int>(stepEntries.size())) stepEntries[static_cast<size_t>(row)] = *step;
      if (steps) DrawStepRow(steps->GetItemAt(row), *step);
      const auto k = static_cast<size_t>(row);
      body.macVal[k] = static_cast<uint8_t>(step->code);
      body.macSta[k] = static_cast<uint8_t>(step->state);
      body.macDly[k] = static_cast<uint32_t>(step->delay);
      // Only a move step's text holds the offsets for extVal.
      if (step->code == MacroStepCode::StepMove) body.extVal[k] = ParseMoveText(step->text);
      store_.StoreCurrentMacro(selectedGroup_, selectedMacro_);
    }
  } else {
    // With row 2 chosen, before inserts at 2 and after inserts at 3. With nothing chosen, the step
    // goes to 0.
    const int position = selected < 0 ? 0 : selected + mode;
    store_.InsertStep(selectedGroup_, selectedMacro_, position, *step);
    // Selecting the macro again before ShowMacroSteps lets the redrawn rows come from the macro as
    // it is after the insert.
    store_.SelectMacro(selectedGroup_, selectedMacro_);
    ShowMacroSteps();
    if (steps) steps->SelectItem(position);
  }
  if (MacroHasBindings(selectedGroup_, selectedMacro_)) boundMacroEdited = true;
  // Checked after both changes and inserts, so growing a step past the budget is reported.
  if (MacroExceedsDeviceBudget(store_.Groups()[selectedGroup_].macros[selectedMacro_].body))
    boxes_.ShowMessageBox(window_, texts.tip, texts.exceed, MessageBoxSkin::Msg2, texts.ok, "");
}

}  // namespace mousecfg
