#include "platform/ini/ini_document.h"

#include <algorithm>
#include <cstring>

#include "platform/text/text.h"

namespace mousecfg {
namespace {

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::u16string wide;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return Utf16ToUtf8(wide);
}

// Where each line ends: at its CR or LF, or at the end of the bytes. Both are found with memchr,
// and where the next of each lies is kept, so a file that holds only one of them is not searched
// to its end for the other at every line.
class LineEnds {
 public:
  explicit LineEnds(std::string_view bytes) : bytes_(bytes), nextCr_(Find('\r', 0)), nextLf_(Find('\n', 0)) {}
  // The end of the line from start; starts only grow.
  size_t From(size_t start) {
    if (nextCr_ < start) nextCr_ = Find('\r', start);
    if (nextLf_ < start) nextLf_ = Find('\n', start);
    return std::min(nextCr_, nextLf_);
  }

 private:
  size_t Find(char c, size_t start) const {
    const void* found = std::memchr(bytes_.data() + start, c, bytes_.size() - start);
    return found ? static_cast<size_t>(static_cast<const char*>(found) - bytes_.data()) : bytes_.size();
  }
  std::string_view bytes_;
  size_t nextCr_;
  size_t nextLf_;
};

}  // namespace

IniDocument IniDocument::FromBytes(std::string bytes) {
  IniDocument document;
  if (bytes.rfind("\xFF\xFE", 0) == 0) {
    bytes = Utf16LeToUtf8(std::string_view(bytes).substr(2));
    // A text that itself starts with U+FEFF keeps it as text when rewritten as UTF-8: behind a mark
    // of its own, so a reader does not take it for the mark and read the first line otherwise.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) document.bom_ = "\xEF\xBB\xBF";
  } else if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    document.bom_ = "\xEF\xBB\xBF";
    bytes.erase(0, 3);
  }
  // CR LF, LF and a lone CR all end a line.
  const std::string_view all(bytes);
  // One line per LF at most, plus the last; a file of lone CRs grows the vector as it goes.
  document.lines_.reserve(static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
  LineEnds ends(all);
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = ends.From(start);
    const size_t eolSize = all.compare(end, 2, "\r\n") == 0 ? 2 : end < all.size() ? 1 : 0;
    Line& line = document.lines_.emplace_back();
    line.text = std::string(all.substr(start, end - start));
    line.eol = std::string(all.substr(end, eolSize));
    line.Classify();
    start = end + eolSize;
  }
  return document;
}

// Only ';' starts a comment: '#' is ordinary text, so "#Colour=red" is the key "#Colour".
void IniDocument::Line::Classify() {
  const std::string_view whole(text);
  const auto t = TrimBlanksAndTabs(whole);
  const auto offset = [&whole](std::string_view part) {
    return static_cast<size_t>(part.data() - whole.data());
  };
  const auto setName = [&](std::string_view name) {
    nameAt_ = name.empty() ? 0 : offset(name);
    nameSize_ = name.size();
  };
  setName({});
  valueAt_ = 0;
  valueSize_ = 0;
  if (t.empty()) {
    kind = Kind::kBlank;
  } else if (t.front() == ';') {
    kind = Kind::kComment;
  } else if (t.front() == '[') {
    kind = Kind::kSection;
    const auto close = t.find(']');
    setName(TrimBlanksAndTabs(t.substr(1, (close == std::string_view::npos ? t.size() : close) - 1)));
  } else if (const auto eq = t.find('='); eq != std::string_view::npos) {
    kind = Kind::kKey;
    setName(TrimBlanksAndTabs(t.substr(0, eq)));
    const auto value = TrimBlanksAndTabs(t.substr(eq + 1));
    valueAt_ = value.empty() ? 0 : offset(value);
    valueSize_ = value.size();
  } else {
    kind = Kind::kText;
    setName(t);
  }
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
    if (lines_[i].kind != Kind::kSection || !EqualsIgnoreCase(lines_[i].Name(), section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::kSection) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniDocument::FindKey(const Range& section, std::string_view key) const {
  key = CallerName(key);
  for (size_t i = section.header + 1; i < section.end; ++i)
    if (lines_[i].kind == Kind::kKey && EqualsIgnoreCase(lines_[i].Name(), key)) return i;
  return std::nullopt;
}

void IniDocument::ReplaceValue(size_t keyLine, std::string_view value) {
  Line& line = lines_[keyLine];
  line.text = line.text.substr(0, line.text.find('=') + 1) + std::string(value);
  line.Classify();
}

void IniDocument::Insert(size_t at, std::string text) {
  const std::string eol = FirstLineEnd();
  if (at > 0 && lines_[at - 1].eol.empty()) lines_[at - 1].eol = eol;
  Line line;
  line.text = std::move(text);
  line.eol = eol;
  line.Classify();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniDocument::Erase(size_t begin, size_t end) {
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(begin),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
}

bool IniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string keyLine = std::string(CallerName(key)) + "=" + std::string(value);
  const auto range = FindSection(section);
  if (!range) {
    const size_t end = lines_.size();
    Insert(end, "[" + std::string(CallerName(section)) + "]");
    Insert(end + 1, keyLine);
    return true;
  }
  if (const auto index = FindKey(*range, key)) {
    ReplaceValue(*index, value);
    return true;
  }
  size_t at = range->end;
  while (at > range->header + 1 && lines_[at - 1].kind == Kind::kBlank) --at;
  Insert(at, keyLine);
  return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const auto range = FindSection(section);
  const auto index = range ? FindKey(*range, key) : std::nullopt;
  if (!index) return false;
  Erase(*index, *index + 1);
  return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
  const auto range = FindSection(section);
  if (!range) return false;
  Erase(range->header, range->end);
  return true;
}

std::string IniDocument::FirstLineEnd() const {
  for (const auto& line : lines_)
    if (!line.eol.empty()) return line.eol;
  return "\n";
}

}  // namespace mousecfg
