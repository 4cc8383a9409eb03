#include "platform/dui/attribute_text.h"

#include <cstdlib>

#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace mousecfg {

bool ParseBoolAttribute(std::string_view value) { return EqualsIgnoreCase(Trim(std::string(value)), "true"); }

int ParseIntAttribute(std::string_view value) { return ParseCInt(value); }

namespace {

std::vector<int> ParseIntList(std::string_view value) {
  std::vector<int> numbers;
  for (const std::string& piece : SplitString(std::string(value), ",")) numbers.push_back(ParseCInt(piece));
  return numbers;
}

int At(const std::vector<int>& v, size_t i) { return i < v.size() ? v[i] : 0; }

}  // namespace

RECT ParseRectAttribute(std::string_view value) {
  const auto n = ParseIntList(value);
  return {At(n, 0), At(n, 1), At(n, 2), At(n, 3)};
}

SIZE ParseSizeAttribute(std::string_view value) {
  const auto n = ParseIntList(value);
  return {At(n, 0), At(n, 1)};
}

DWORD ParseColorAttribute(std::string_view value) {
  std::string text = Trim(std::string(value));
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  return static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 16));
}

AttributeList ParseAttributeList(std::string_view list) {
  AttributeList pairs;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < list.size() && (list[i] == ' ' || list[i] == '\t' || list[i] == '\r' || list[i] == '\n')) ++i;
  };
  while (true) {
    skipBlanks();
    if (i >= list.size()) break;
    const size_t nameStart = i;
    while (i < list.size() && list[i] != '=' && list[i] != ' ') ++i;
    std::string name(list.substr(nameStart, i - nameStart));
    skipBlanks();
    if (i >= list.size() || list[i] != '=' || name.empty()) break;
    ++i;
    skipBlanks();
    if (i >= list.size() || (list[i] != '"' && list[i] != '\'')) break;
    const char quote = list[i++];
    const size_t end = list.find(quote, i);
    if (end == std::string_view::npos) break;
    pairs.emplace_back(std::move(name), std::string(list.substr(i, end - i)));
    i = end + 1;
  }
  return pairs;
}

ImageSpec ParseImageSpec(std::string_view text) {
  ImageSpec image;
  const bool keyed = text.find('=') != std::string_view::npos && text.find('\'') != std::string_view::npos;
  if (!keyed) {
    image.file = Trim(std::string(text));
    return image;
  }
  for (const auto& [rawKey, value] : ParseAttributeList(text)) {
    const std::string key = AsciiLower(rawKey);
    if (key == "file" || key == "res")
      image.file = value;
    else if (key == "restype")
      image.resType = value;
    else if (key == "source")
      image.source = ParseRectAttribute(value);
    else if (key == "dest")
      image.dest = ParseRectAttribute(value);
    else if (key == "corner")
      image.corner = ParseRectAttribute(value);
    else if (key == "mask")
      image.mask = ParseColorAttribute(value);
    else if (key == "fade")
      image.fade = ParseIntAttribute(value);
    else if (key == "hole")
      image.hole = ParseBoolAttribute(value);
    else if (key == "xtiled")
      image.xTiled = ParseBoolAttribute(value);
    else if (key == "ytiled")
      image.yTiled = ParseBoolAttribute(value);
  }
  return image;
}

}  // namespace mousecfg
