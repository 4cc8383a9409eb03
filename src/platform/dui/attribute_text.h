#pragma once
// How skin attribute values are read: numbers, lists of numbers, colours, flags, attribute lists
// ("a=\"1\" b=\"2\"", as in <Default value="...">) and image strings.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dui/geometry.h"

namespace mousecfg {

bool ParseBoolAttribute(std::string_view value);  // "true" in any case
int ParseIntAttribute(std::string_view value);    // C-runtime style; garbage reads 0
// "l,t,r,b"; missing numbers read 0.
RECT ParseRectAttribute(std::string_view value);
SIZE ParseSizeAttribute(std::string_view value);
// "#AARRGGBB", "AARRGGBB" or "0xAARRGGBB": hexadecimal as written (a six-digit value has alpha 0).
DWORD ParseColorAttribute(std::string_view value);

// name="value" pairs in order; a value may also be quoted with '. Parsing stops quietly at the
// first malformed pair.
using AttributeList = std::vector<std::pair<std::string, std::string>>;
AttributeList ParseAttributeList(std::string_view list);
// The same pairs handed one by one to take(name, value), as views into list.
template <typename Take>
void ForEachAttribute(std::string_view list, Take&& take) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < list.size() && (list[i] == ' ' || list[i] == '\t' || list[i] == '\r' || list[i] == '\n')) ++i;
  };
  while (true) {
    skipBlanks();
    if (i >= list.size()) break;
    const size_t nameStart = i;
    while (i < list.size() && list[i] != '=' && list[i] != ' ') ++i;
    const std::string_view name = list.substr(nameStart, i - nameStart);
    skipBlanks();
    if (i >= list.size() || list[i] != '=' || name.empty()) break;
    ++i;
    skipBlanks();
    if (i >= list.size() || (list[i] != '"' && list[i] != '\'')) break;
    const char quote = list[i++];
    const size_t end = list.find(quote, i);
    if (end == std::string_view::npos) break;
    take(name, list.substr(i, end - i));
    i = end + 1;
  }
}

// An image string: a plain file name, or "file='a.png' source='l,t,r,b' dest='...' ...".
struct ImageSpec {
  std::string file;  // also the resource id for res='...'
  std::string resType;
  RECT source;  // part of the image to draw; empty = whole image
  RECT dest;    // where inside the control; empty = whole control
  RECT corner;
  DWORD mask = 0;
  int fade = 255;
  bool hole = false;
  bool xTiled = false;
  bool yTiled = false;
};
ImageSpec ParseImageSpec(std::string_view text);

}  // namespace mousecfg
