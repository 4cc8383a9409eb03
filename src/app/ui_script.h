#pragma once
// A UI script (MOUSECFG_UI_SCRIPT): one command per line, run against the program's windows once
// it is ready. Blank lines and lines starting with '#' are skipped; blanks around a line do not
// count.
//   wait MS      waits MS milliseconds on the loop's clock
//   click NAME   clicks the control NAME in the topmost visible window that holds it
//   type TEXT    types TEXT (the rest of the line) into the focus
//   key NAME     presses Return, Escape, Tab, Space or BackSpace
//   shot NAME    a screenshot NAME.png (letters, digits, '-', '_', '.')
//   quit         closes the main window
//   plug DEVICE, unplug DEVICE
//                plugs the simulated "cable" or "receiver" mouse in or out; known only where the
//                mice are simulated
//   dpi VALUE    the plugged simulated HID mouse (cable first) sends its key report with the DPI
//                VALUE (1..65535); known only where the mice are simulated
// The whole text is parsed before anything runs; the first fault ends the parse. A plain value
// type, used on the UI thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dui/window_messages.h"

namespace mousecfg {

enum class UiScriptCommand { kWait, kClick, kType, kKey, kShot, kQuit, kPlug, kUnplug, kDpi };

struct UiScriptKey {
  std::string_view name;
  UINT virtualKey = 0;
  UINT scanCode = 0;
  char32_t character = 0;  // what the key types; 0 for none
};

struct UiScriptStep {
  UiScriptCommand command = UiScriptCommand::kQuit;
  int line = 0;          // 1-based, counting every line of the file
  std::string argument;  // NAME or TEXT
  int waitMs = 0;
  int dpi = 0;
  UiScriptKey key;
};

struct UiScriptError {
  int line = 0;
  std::string reason;
};

struct UiScript {
  std::vector<UiScriptStep> steps;
  std::optional<UiScriptError> error;  // set: steps holds what came before the fault
};

// pluggable: "plug", "unplug" and "dpi" are commands (the HID mice are simulated); otherwise they are
// unknown commands.
UiScript ParseUiScript(std::string_view text, bool pluggable = false);

}  // namespace mousecfg
