#pragma once
// A macro step in the form the step list shows and the step popup edits.
#include <string>

#include "macro/record/macro_record.h"

namespace mousecfg {

struct MacroStepEntry {
  int code = 0;  // MacroStepCode
  std::string text;
  int state = 0;  // MacroStepState
  int delay = 0;  // milliseconds
  bool operator==(const MacroStepEntry&) const = default;
};

// The display text of step index of the record (the index is below the step count).
std::string MacroStepText(const MacroRecord& record, int index);
MacroStepEntry MacroStepEntryAt(const MacroRecord& record, int index);

}  // namespace mousecfg
