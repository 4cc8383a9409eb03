#include "platform/ini/ini_snapshot.h"

#include "platform/ini/ini.h"

namespace mousecfg {

using Kind = IniDocument::Kind;

IniSnapshot IniSnapshot::Read(const fs::path& file) {
  auto bytes = ReadWholeFile(file);
  return FromBytes(bytes ? std::move(*bytes) : std::string());
}

IniSnapshot IniSnapshot::FromBytes(std::string bytes) {
  return IniSnapshot(IniDocument::FromBytes(std::move(bytes)));
}

const IniDocument::Line* IniSnapshot::KeyLine(std::string_view section, std::string_view key) const {
  const auto range = document_.FindSection(section);
  if (!range) return nullptr;
  const auto index = document_.FindKey(*range, key);
  return index ? &document_.Lines()[*index] : nullptr;
}

std::vector<const IniDocument::Line*> IniSnapshot::Entries(std::string_view section) const {
  std::vector<const IniDocument::Line*> entries;
  const auto range = document_.FindSection(section);
  if (!range) return entries;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    const auto& line = document_.Lines()[i];
    if (line.kind == Kind::kKey || line.kind == Kind::kText) entries.push_back(&line);
  }
  return entries;
}

std::string IniSnapshot::String(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const auto* line = KeyLine(section, key);
  return line ? IniUnquote(line->Value()) : std::string(defaultValue);
}

int IniSnapshot::Int(std::string_view section, std::string_view key, int defaultValue) const {
  const auto* line = KeyLine(section, key);
  const std::string_view value = line ? IniUnquotedView(line->Value()) : std::string_view();
  return value.empty() ? defaultValue : ParseCInt(value);
}

std::vector<IniLine> IniSnapshot::Section(std::string_view section) const {
  std::vector<IniLine> pairs;
  for (const auto& [key, value] : SectionViews(section)) pairs.emplace_back(key, value);
  return pairs;
}

std::vector<std::pair<std::string_view, std::string_view>> IniSnapshot::SectionViews(
    std::string_view section) const {
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  for (const auto* line : Entries(section))
    if (line->kind == Kind::kKey) pairs.emplace_back(line->Name(), line->Value());
  return pairs;
}

std::vector<std::string> IniSnapshot::SectionText(std::string_view section) const {
  std::vector<std::string> entries;
  for (const auto* line : Entries(section))
    entries.push_back(line->kind == Kind::kKey ? std::string(line->Name()) + "=" + std::string(line->Value())
                                               : std::string(line->Name()));
  return entries;
}

std::vector<std::string> IniSnapshot::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  for (const auto* line : Entries(section))
    if (line->kind == Kind::kKey) names.emplace_back(line->Name());
  return names;
}

std::vector<std::string> IniSnapshot::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& line : document_.Lines())
    if (line.kind == Kind::kSection) names.emplace_back(line.Name());
  return names;
}

}  // namespace mousecfg
