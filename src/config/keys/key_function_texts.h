#pragma once
// Names of the fixed button functions (codes 0..119): a list text for the key-function chooser
// and a caption for the key buttons, read from "MouseFunctionText" of LanguageText.json.
#include <string>

#include "config/record/mouse_config_record.h"

namespace mousecfg {

inline constexpr int kFirstMacroFunctionCode = 120;
inline constexpr const char* kUnknownFunctionText = "Unknown Key";

}  // namespace mousecfg
