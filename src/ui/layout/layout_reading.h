#pragma once
// Reading the members of a page layout document. Each reader gives the value, or writes why it
// cannot to the debug output and gives nothing, so that a loader stops where the file goes wrong
// and keeps what it read before. Used by the layout loaders on the UI thread.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dui/geometry.h"
#include "platform/fs/json_file.h"

namespace mousecfg {

// Writes "page layout: <where>: <what>" to the debug output.
void LogLayoutProblem(std::string_view where, std::string_view what);

// object[key] as text.
std::optional<std::string> ReadLayoutText(const Json& object, std::string_view key, std::string_view where);

// object[key] as a number cut toward zero; a value outside the int range reads 0.
std::optional<int> ReadLayoutSize(const Json& object, std::string_view key, std::string_view where);

// A "pos" value [x, y, width, height] as the rectangle {x, y, x + width, y + height}. Nothing when it
// is no array of four numbers or a number or a sum falls outside the int range.
std::optional<RECT> ReadLayoutPos(const Json& pos, std::string_view where);

}  // namespace mousecfg
