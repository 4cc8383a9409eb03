#pragma once
// What every JSON file of the configuration shares: how numbers are read, how a document is
// parsed from a file's text and how it is written (the library's pretty printer, indent 4,
// members in key order, no line break at the end).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace mousecfg {

using Json = nlohmann::json;

// An integer, an unsigned number, a boolean (0/1) or a floating-point number truncated toward
// zero; values beyond the 64-bit range saturate. Anything else (null, text, array, object) is
// no number.
std::optional<int64_t> JsonWholeNumber(const Json& value);

// The 32 bits a stored number stands for: a signed value keeps its value, an unsigned one (a
// colour such as 0xFF102030) its bits; beyond both ranges the value saturates.
uint32_t Low32BitsSaturated(int64_t value);

// The file text of a document; invalid UTF-8 in a text is replaced, never thrown.
std::string JsonFileText(const Json& document);

// The document, or nullopt with the parser's error text sent to the debug output.
std::optional<Json> ParseJsonText(std::string_view text, std::string_view what);

}  // namespace mousecfg
