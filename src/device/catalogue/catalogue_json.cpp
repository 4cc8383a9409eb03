#include "device/catalogue/catalogue_json.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/text/text.h"

namespace mousecfg {
namespace {

using nlohmann::json;

class FieldError : public std::runtime_error {
 public:
  FieldError(const std::string& key, const char* expected)
      : std::runtime_error("catalogue: \"" + key + "\" is not " + expected) {}
};

// Any JSON number (a fraction cut toward zero, saturated to the int range) or true/false.
int ReadInt(const json& value, const std::string& key) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(value.get<uint64_t>(), kMax));
  if (value.is_number_integer())
    return static_cast<int>(std::clamp<int64_t>(value.get<int64_t>(), kMin, kMax));
  if (value.is_number_float())
    return static_cast<int>(std::clamp<double>(std::trunc(value.get<double>()), kMin, kMax));
  throw FieldError(key, "a number");
}

const std::string& ReadString(const json& value, const std::string& key) {
  if (!value.is_string()) throw FieldError(key, "a string");
  return value.get_ref<const std::string&>();
}

// Texts pass through the ANSI code page, so characters it lacks are lost.
std::string ReadText(const json& value, const std::string& key) {
  return AnsiToUtf8(Utf8ToAnsi(ReadString(value, key)));
}

uint32_t ParseHexPiece(const std::string& piece) {
  size_t i = 0;
  while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
  if (i + 1 < piece.size() && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X')) i += 2;
  uint64_t value = 0;
  for (; i < piece.size() && std::isxdigit(static_cast<unsigned char>(piece[i])); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(piece[i])));
    value = std::min<uint64_t>(value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10), 0xFFFFFFFFu);
  }
  return static_cast<uint32_t>(value);
}

void ApplyMember(DeviceRecord& record, const std::string& key, const json& value) {
  if (key == "DevType")
    record.DevType = ReadInt(value, key);
  else if (key == "Pid")
    record.Pid = ParseHexIdList(AnsiToUtf8(ReadString(value, key)));
  else if (key == "Vid")
    record.Vid = ParseHexIdList(AnsiToUtf8(ReadString(value, key)));
  else if (key == "isUSB")
    record.isUSB = ReadInt(value, key);
  else if (key == "DevName")
    record.DevName = SplitString(AnsiToUtf8(ReadString(value, key)), ",");
  else if (key == "UITextName")
    record.UITextName = ReadText(value, key);
  else if (key == "NormalImage")
    record.NormalImage = ReadText(value, key);
  else if (key == "HotImage")
    record.HotImage = ReadText(value, key);
  else if (key == "PushedImage")
    record.PushedImage = ReadText(value, key);
  else if (key == "DevFolder")
    record.DevFolder = ReadText(value, key);
  else if (key == "DevTypeString")
    record.DevTypeString = ReadText(value, key);
  else if (key == "Width")
    record.Width = ReadInt(value, key);
  else if (key == "Height")
    record.Height = ReadInt(value, key);
  else if (key == "DevCmpStr")
    record.DevCmpStr = ReadInt(value, key);
  else if (key == "DevNO")
    record.DevNO = ReadInt(value, key);
  else if (key == "Padding") {
    if (!value.is_array() || value.size() < record.Padding.size())
      throw FieldError(key, "an array of four numbers");
    for (size_t i = 0; i < record.Padding.size(); ++i) record.Padding[i] = ReadInt(value[i], key);
  }
}

}  // namespace

std::vector<uint32_t> ParseHexIdList(const std::string& text) {
  std::vector<uint32_t> ids;
  for (const std::string& piece : SplitString(text, ",")) ids.push_back(ParseHexPiece(piece));
  return ids;
}

bool IsPlainFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

CatalogueReadResult ReadCatalogueJson(std::string_view text, std::vector<DeviceRecord>& records,
                                      std::vector<std::string>& typeNames) {
  CatalogueReadResult result;
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {
    result.error = e.what();
    return result;
  }
  // The lists are replaced once the text is valid JSON; a top level that is no object is an
  // error of the list building and leaves them empty.
  result.parsed = true;
  records.clear();
  typeNames.clear();
  try {
    if (!document.is_object()) throw std::runtime_error("catalogue: the top level is not an object");
    const auto list = document.find("NDevice");
    if (list == document.end()) return result;
    if (!list->is_array()) throw FieldError("NDevice", "an array");
    for (const json& entry : *list) {
      if (!entry.is_object()) throw FieldError("NDevice element", "an object");
      DeviceRecord record;
      for (const auto& [key, value] : entry.items()) ApplyMember(record, key, value);
      if (std::find(typeNames.begin(), typeNames.end(), record.DevTypeString) == typeNames.end())
        typeNames.push_back(record.DevTypeString);
      records.push_back(std::move(record));
    }
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace mousecfg
