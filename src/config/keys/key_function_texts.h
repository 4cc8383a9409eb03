#pragma once
// Names of the fixed button functions (codes 0..119): a list text for the key-function chooser
// and a caption for the key buttons, read from "MouseFunctionText" of LanguageText.json.
#include <string>

#include <nlohmann/json.hpp>

#include "config/record/mouse_config_record.h"

namespace mousecfg {

inline constexpr int kFirstMacroFunctionCode = 120;
inline constexpr const char* kUnknownFunctionText = "Unknown Key";

// Refills record.functionTexts from the members of "MouseFunctionText" in ascending key order
// (key read as a C integer; the first member of a code wins). A malformed member ends the
// reading: what was read before it stays, and the reason is written to standard output.
void LoadFunctionTexts(MouseConfigRecord& record, const nlohmann::json& languageText);

// The caption / list text of a function code, "Unknown Key" for a code without an entry.
std::string GetKeyFunctionText(const MouseConfigRecord& record, int code);
std::string GetKeyFunctionListText(const MouseConfigRecord& record, int code);

// Gives every binding of the four key maps its button's default code, and bindings of fixed
// functions (codes below 120) their caption; macro and key bindings keep their texts.
void RefreshKeyEntryTexts(MouseConfigRecord& record);

}  // namespace mousecfg
