#include "config/keys/key_function_texts.h"

#include <nlohmann/json.hpp>

#include "platform/debug/debug_output.h"
#include "platform/ini/ini.h"

namespace mousecfg {
namespace {

constexpr int kListTextElement = 1;
constexpr int kCaptionElement = 3;

const std::pair<std::string, std::string>* Find(const MouseConfigRecord& record, int code) {
  const auto it = record.functionTexts.find(code);
  return it == record.functionTexts.end() ? nullptr : &it->second;
}

}  // namespace

void MouseConfigRecord::LoadFunctionTexts(const nlohmann::json& languageText) {
  functionTexts.clear();
  if (!languageText.is_object() || !languageText.contains("MouseFunctionText")) return;
  try {
    const auto& members = languageText.at("MouseFunctionText");
    if (!members.is_object())
      throw nlohmann::json::type_error::create(302, "MouseFunctionText is not an object", &members);
    for (const auto& [key, texts] : members.items()) {
      std::string listText = texts.at(kListTextElement).get<std::string>();
      std::string caption = texts.at(kCaptionElement).get<std::string>();
      functionTexts.emplace(ParseCInt(key), std::pair{std::move(listText), std::move(caption)});
    }
  } catch (const nlohmann::json::exception& error) {
    DebugOutput(error.what());
  }
}

std::string MouseConfigRecord::GetKeyFunctionText(int code) const {
  const auto* texts = Find(*this, code);
  return texts ? texts->second : kUnknownFunctionText;
}

std::string MouseConfigRecord::GetKeyFunctionListText(int code) const {
  const auto* texts = Find(*this, code);
  return texts ? texts->first : kUnknownFunctionText;
}

void MouseConfigRecord::RefreshKeyEntryTexts() {
  for (auto& keyMap : keyMaps) {
    for (auto& [name, entry] : keyMap) {
      if (entry.functionCode < kFirstMacroFunctionCode) entry.text = GetKeyFunctionText(entry.functionCode);
      const int button = KeyButtonIndex(name);
      if (button >= 0 && button < kMaxKeys) entry.defaultCode = keyDefaults[button];
    }
  }
}

}  // namespace mousecfg
