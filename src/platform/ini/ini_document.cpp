#include "platform/ini/ini_document.h"

#include <algorithm>

#include "platform/text/text.h"

namespace mousecfg {
namespace {

std::string_view TrimBlanksAndTabs(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Only ';' starts a comment: '#' is ordinary text, so "#Colour=red" is the key "#Colour".
void Classify(IniDocument::Line& line) {
  using Kind = IniDocument::Kind;
  const auto t = TrimBlanksAndTabs(line.text);
  line.name.clear();
  line.value.clear();
  if (t.empty()) {
    line.kind = Kind::kBlank;
  } else if (t.front() == ';') {
    line.kind = Kind::kComment;
  } else if (t.front() == '[') {
    line.kind = Kind::kSection;
    const auto close = t.find(']');
    line.name = TrimBlanksAndTabs(t.substr(1, (close == std::string_view::npos ? t.size() : close) - 1));
  } else if (const auto eq = t.find('='); eq != std::string_view::npos) {
    line.kind = Kind::kKey;
    line.name = TrimBlanksAndTabs(t.substr(0, eq));
    line.value = TrimBlanksAndTabs(t.substr(eq + 1));
  } else {
    line.kind = Kind::kText;
    line.name = t;
  }
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::u16string wide;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return Utf16ToUtf8(wide);
}

// Where the line from start ends: its CR or LF, or the end of the bytes. A plain scan: looking for
// either of two characters through find_first_of costs a search of the set at every character.
size_t LineEnd(std::string_view bytes, size_t start) {
  size_t end = start;
  while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
  return end;
}

}  // namespace

IniDocument IniDocument::FromBytes(std::string bytes) {
  IniDocument document;
  if (bytes.rfind("\xFF\xFE", 0) == 0) {
    bytes = Utf16LeToUtf8(std::string_view(bytes).substr(2));
  } else if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    document.bom_ = "\xEF\xBB\xBF";
    bytes.erase(0, 3);
  }
  // CR LF, LF and a lone CR all end a line.
  size_t start = 0;
  while (start < bytes.size()) {
    const auto end = LineEnd(bytes, start);
    Line line;
    line.text = bytes.substr(start, end - start);
    const size_t eolSize = bytes.compare(end, 2, "\r\n") == 0 ? 2 : end < bytes.size() ? 1 : 0;
    line.eol = bytes.substr(end, eolSize);
    start = end + eolSize;
    Classify(line);
    document.lines_.push_back(std::move(line));
  }
  return document;
}

std::string IniDocument::ToBytes() const {
  std::string out = bom_;
  for (const auto& line : lines_) out += line.text + line.eol;
  return out;
}

std::string_view IniDocument::CallerName(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::optional<IniDocument::Range> IniDocument::FindSection(std::string_view section) const {
  section = CallerName(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Kind::kSection || !EqualsIgnoreCase(lines_[i].name, section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::kSection) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniDocument::FindKey(const Range& section, std::string_view key) const {
  key = CallerName(key);
  for (size_t i = section.header + 1; i < section.end; ++i)
    if (lines_[i].kind == Kind::kKey && EqualsIgnoreCase(lines_[i].name, key)) return i;
  return std::nullopt;
}

void IniDocument::ReplaceValue(size_t keyLine, std::string_view value) {
  Line& line = lines_[keyLine];
  line.text = line.text.substr(0, line.text.find('=') + 1) + std::string(value);
  Classify(line);
}

void IniDocument::Insert(size_t at, std::string text) {
  const std::string eol = FirstLineEnd();
  if (at > 0 && lines_[at - 1].eol.empty()) lines_[at - 1].eol = eol;
  Line line;
  line.text = std::move(text);
  line.eol = eol;
  Classify(line);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniDocument::Erase(size_t begin, size_t end) {
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(begin),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string IniDocument::FirstLineEnd() const {
  for (const auto& line : lines_)
    if (!line.eol.empty()) return line.eol;
  return "\n";
}

}  // namespace mousecfg
