#include "platform/ini/ini.h"

#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/text/text.h"

namespace mousecfg {
namespace {

struct Line {
  std::string text;  // without its line ending
  std::string eol;
};

struct IniFile {
  std::string bom;  // kept on rewrite (UTF-8 only)
  std::vector<Line> lines;
};

std::string_view TrimBlanksAndTabs(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::optional<std::string> SectionName(std::string_view text) {
  const auto t = TrimBlanksAndTabs(text);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const auto close = t.find(']');
  const auto inner = t.substr(1, (close == std::string_view::npos ? t.size() : close) - 1);
  return std::string(TrimBlanksAndTabs(inner));
}

bool IsComment(std::string_view text) {
  const auto t = TrimBlanksAndTabs(text);
  return !t.empty() && (t.front() == ';' || t.front() == '#');
}

std::optional<IniLine> KeyLine(std::string_view text) {
  if (IsComment(text) || SectionName(text)) return std::nullopt;
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return IniLine{std::string(TrimBlanksAndTabs(text.substr(0, eq))),
                 std::string(TrimBlanksAndTabs(text.substr(eq + 1)))};
}

IniFile Parse(std::string content) {
  IniFile file;
  if (content.size() >= 2 && static_cast<unsigned char>(content[0]) == 0xFF &&
      static_cast<unsigned char>(content[1]) == 0xFE) {
    std::u16string wide;
    for (size_t i = 2; i + 1 < content.size(); i += 2)
      wide += static_cast<char16_t>(static_cast<unsigned char>(content[i]) |
                                    (static_cast<unsigned char>(content[i + 1]) << 8));
    content = Utf16ToUtf8(wide);
  } else if (content.rfind("\xEF\xBB\xBF", 0) == 0) {
    file.bom = "\xEF\xBB\xBF";
    content.erase(0, 3);
  }
  size_t start = 0;
  while (start < content.size()) {
    const auto nl = content.find('\n', start);
    Line line;
    if (nl == std::string::npos) {
      line.text = content.substr(start);
      start = content.size();
    } else {
      line.text = content.substr(start, nl - start);
      line.eol = "\n";
      start = nl + 1;
    }
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.eol = "\r" + line.eol;
    }
    file.lines.push_back(std::move(line));
  }
  return file;
}

IniFile Load(const fs::path& path) {
  auto content = ReadWholeFile(path);
  return content ? Parse(std::move(*content)) : IniFile{};
}

std::string Serialize(const IniFile& file) {
  std::string out = file.bom;
  for (const auto& line : file.lines) out += line.text + line.eol;
  return out;
}

std::string DominantEol(const IniFile& file) {
  for (const auto& line : file.lines)
    if (!line.eol.empty()) return line.eol;
  return "\n";
}

// [begin, end) of the lines that belong to the first section of that name; begin is the header.
std::optional<std::pair<size_t, size_t>> FindSection(const IniFile& file, std::string_view section) {
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const auto name = SectionName(file.lines[i].text);
    if (!name || !EqualsIgnoreCase(*name, section)) continue;
    size_t end = i + 1;
    while (end < file.lines.size() && !SectionName(file.lines[end].text)) ++end;
    return std::make_pair(i, end);
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const IniFile& file, std::pair<size_t, size_t> range, std::string_view key) {
  for (size_t i = range.first + 1; i < range.second; ++i) {
    const auto kv = KeyLine(file.lines[i].text);
    if (kv && EqualsIgnoreCase(kv->first, key)) return i;
  }
  return std::nullopt;
}

std::mutex& FileMutex(const fs::path& path) {
  static std::mutex registryMutex;
  static std::map<std::string, std::unique_ptr<std::mutex>> mutexes;
  std::lock_guard lock(registryMutex);
  std::error_code ec;
  auto key = fs::absolute(path, ec).lexically_normal().string();
  auto& slot = mutexes[key];
  if (!slot) slot = std::make_unique<std::mutex>();
  return *slot;
}

template <typename Edit>
bool Rewrite(const fs::path& path, Edit edit) {
  std::lock_guard lock(FileMutex(path));
  IniFile file = Load(path);
  if (!edit(file)) return true;  // nothing to change
  return AtomicWriteFile(path, Serialize(file));
}

}  // namespace

int ParseCInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) {
      value = static_cast<long long>(INT_MAX) + 1;
    }
  }
  if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::string IniReadString(const fs::path& path, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
  const IniFile file = Load(path);
  if (const auto range = FindSection(file, section))
    if (const auto index = FindKey(file, *range, key)) return KeyLine(file.lines[*index].text)->second;
  return std::string(defaultValue);
}

int IniReadInt(const fs::path& path, std::string_view section, std::string_view key, int defaultValue) {
  const IniFile file = Load(path);
  if (const auto range = FindSection(file, section))
    if (const auto index = FindKey(file, *range, key))
      return ParseCInt(KeyLine(file.lines[*index].text)->second);
  return defaultValue;
}

std::vector<IniLine> IniReadSection(const fs::path& path, std::string_view section) {
  const IniFile file = Load(path);
  std::vector<IniLine> out;
  if (const auto range = FindSection(file, section)) {
    for (size_t i = range->first + 1; i < range->second; ++i)
      if (auto kv = KeyLine(file.lines[i].text)) out.push_back(std::move(*kv));
  }
  return out;
}

std::vector<std::string> IniSectionNames(const fs::path& path) {
  std::vector<std::string> names;
  for (const auto& line : Load(path).lines)
    if (auto name = SectionName(line.text)) names.push_back(std::move(*name));
  return names;
}

bool IniWriteString(const fs::path& path, std::string_view section, std::string_view key,
                    std::string_view value) {
  return Rewrite(path, [&](IniFile& file) {
    const std::string eol = DominantEol(file);
    const auto range = FindSection(file, section);
    if (!range) {
      if (!file.lines.empty() && file.lines.back().eol.empty()) file.lines.back().eol = eol;
      file.lines.push_back({"[" + std::string(section) + "]", eol});
      file.lines.push_back({std::string(key) + "=" + std::string(value), eol});
      return true;
    }
    if (const auto index = FindKey(file, *range, key)) {
      Line& line = file.lines[*index];
      line.text = line.text.substr(0, line.text.find('=') + 1) + std::string(value);
      return true;
    }
    // Append after the section's last non-blank line.
    size_t at = range->second;
    while (at > range->first + 1 && TrimBlanksAndTabs(file.lines[at - 1].text).empty()) --at;
    if (file.lines[at - 1].eol.empty()) file.lines[at - 1].eol = eol;
    file.lines.insert(file.lines.begin() + static_cast<long>(at),
                      {std::string(key) + "=" + std::string(value), eol});
    return true;
  });
}

bool IniWriteInt(const fs::path& path, std::string_view section, std::string_view key, int value) {
  return IniWriteString(path, section, key, std::to_string(value));
}

bool IniDeleteKey(const fs::path& path, std::string_view section, std::string_view key) {
  return Rewrite(path, [&](IniFile& file) {
    const auto range = FindSection(file, section);
    if (!range) return false;
    const auto index = FindKey(file, *range, key);
    if (!index) return false;
    file.lines.erase(file.lines.begin() + static_cast<long>(*index));
    return true;
  });
}

bool IniDeleteSection(const fs::path& path, std::string_view section) {
  return Rewrite(path, [&](IniFile& file) {
    const auto range = FindSection(file, section);
    if (!range) return false;
    file.lines.erase(file.lines.begin() + static_cast<long>(range->first),
                     file.lines.begin() + static_cast<long>(range->second));
    return true;
  });
}

}  // namespace mousecfg
