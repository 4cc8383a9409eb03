#pragma once
// The text of every JSON file the program writes: the library's pretty printer with members in key
// order, an indent of four blanks and no line break at the end; invalid UTF-8 in a text is
// replaced, never thrown.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/fs/fs.h"

namespace mousecfg {

std::string JsonDocumentText(const nlohmann::json& document);
// Saves the document's text atomically (AtomicWriteFile's rules) without building it in memory
// first. False, with path as it was, when it could not be written.
bool AtomicWriteJson(const fs::path& path, const nlohmann::json& document);

}  // namespace mousecfg
