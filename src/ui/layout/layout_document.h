#pragma once
// Opening a page layout file: every reader of layout files (home, macro and mouse pages) gets its
// parsed document here. UI thread.
#include <optional>
#include <string_view>

#include "platform/fs/fs.h"
#include "platform/fs/json_file.h"

namespace mousecfg {

// The parsed layout file at path, a path inside the program folder ("./res/res_black/Home/Home.json";
// never the current directory). Nothing, with the reason in the debug output, when the file cannot be
// read or is no JSON.
std::optional<Json> ReadLayoutDocument(const ProgramFolder& folder, std::string_view path);

// The document of a layout file's text; nothing (logged under what) when it is no JSON.
std::optional<Json> ParseLayoutText(std::string_view text, std::string_view what);

}  // namespace mousecfg
