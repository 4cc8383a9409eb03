#pragma once
// One INI file as lines: the single parser behind every read (IniSnapshot) and every write (the
// file functions of ini.h). The bytes are split into lines, each keeping its own line ending, and
// each line is classified once as blank, comment, section header, key or bare text. A write edits
// the lines and joins them back, so every line it does not touch stays byte for byte.
// A value type without shared state; whoever made one owns it (one thread at a time).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mousecfg {

class IniDocument {
 public:
  enum class Kind { kBlank, kComment, kSection, kKey, kText };
  struct Line {
    std::string text;  // without its line ending
    std::string eol;   // the line's own ending; empty for a last line that has none
    Kind kind = Kind::kBlank;
    // kSection, kKey: the name, trimmed; kText: the whole text, trimmed. A view into text.
    std::string_view Name() const { return std::string_view(text).substr(nameAt_, nameSize_); }
    // kKey: the value, trimmed, quotes kept. A view into text.
    std::string_view Value() const { return std::string_view(text).substr(valueAt_, valueSize_); }
    // Sets kind, name and value from text.
    void Classify();

   private:
    size_t nameAt_ = 0;
    size_t nameSize_ = 0;
    size_t valueAt_ = 0;
    size_t valueSize_ = 0;
  };
  // A section: its header line and one past its last line (the next header or the end).
  struct Range {
    size_t header = 0;
    size_t end = 0;
  };

  static IniDocument FromBytes(std::string bytes);
  std::string ToBytes() const;

  // A section or key name as a caller passes it: the blanks around it do not count (tabs do).
  static std::string_view CallerName(std::string_view name);

  const std::vector<Line>& Lines() const { return lines_; }
  // The first section of that name (the caller's name, without regard to case).
  std::optional<Range> FindSection(std::string_view section) const;
  // The first key line of that name inside the section.
  std::optional<size_t> FindKey(const Range& section, std::string_view key) const;

  // The edits behind the file functions of ini.h, made on the lines (a write or delete they refuse
  // is the caller's to refuse first: IniChangeRefusal). Each gives false when it changed nothing.
  // WriteString replaces the key's value in place, or appends the key after the section's last
  // line that is not blank, or appends the section with the key.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

  // The key line keeps everything up to its '=' and gets value after it.
  void ReplaceValue(size_t keyLine, std::string_view value);
  // Inserts a line before line at, ending as the file's first line ends; a line before it that
  // had no ending gets that one too.
  void Insert(size_t at, std::string text);
  void Erase(size_t begin, size_t end);

 private:
  std::string FirstLineEnd() const;

  std::string bom_;  // a UTF-8 byte-order mark, kept on rewrite
  std::vector<Line> lines_;
};

}  // namespace mousecfg
