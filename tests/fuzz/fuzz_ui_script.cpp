// The UI script parser on arbitrary text: it must end with steps or a fault, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ui_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const mousecfg::UiScript script =
      mousecfg::ParseUiScript(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const mousecfg::UiScriptStep& step : script.steps)
    if (step.line <= 0 || step.waitMs < 0) __builtin_trap();
  return 0;
}
