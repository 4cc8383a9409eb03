#pragma once
// A step handed to the step popup and back: the step, the store that keeps the popup's key
// capture, and where the step goes.
#include "macro/record/macro_step_entry.h"

namespace mousecfg {

class MacroStore;

// Where a new or changed step goes.
enum MacroStepEditMode : int { kInsertBefore = 0, kInsertAfter = 1, kChangeStep = 255 };

struct MacroStepEdit {
  MacroStepEntry step;
  MacroStore* store = nullptr;
  MacroStepEditMode mode = kChangeStep;
};

}  // namespace mousecfg
