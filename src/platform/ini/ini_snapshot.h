#pragma once
// What one INI file held when it was read: the file is read and parsed once, then asked as often
// as the caller likes, by the same rules as the file functions of ini.h (which are themselves
// "read a snapshot, ask it"). A snapshot lives only inside the call that made it, so every
// reader still sees the last write. Made and asked on one thread; its answers never change.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/ini/ini_document.h"

namespace mousecfg {

using IniLine = std::pair<std::string, std::string>;  // key, value

class IniSnapshot {
 public:
  // A missing or unreadable file reads as an empty one.
  static IniSnapshot Read(const fs::path& file);
  // The same from bytes already read.
  static IniSnapshot FromBytes(std::string bytes);

  // The answers follow the rules of the file functions (ini.h).
  // The key's value without its quotes; defaultValue for a missing key.
  std::string String(std::string_view section, std::string_view key,
                     std::string_view defaultValue = "") const;
  // The unquoted value parsed by ParseCInt; defaultValue for a missing key or an empty value.
  int Int(std::string_view section, std::string_view key, int defaultValue = 0) const;
  // Every key line of the section in file order (duplicates kept, quotes kept); empty for a
  // missing section.
  std::vector<IniLine> Section(std::string_view section) const;
  // The same lines as views into this snapshot, for a caller that reads large values once.
  std::vector<std::pair<std::string_view, std::string_view>> SectionViews(std::string_view section) const;
  // Every entry of the section in file order: "name=value" for a key line, the bare text of any
  // other line that is neither blank nor a comment; quotes kept.
  std::vector<std::string> SectionText(std::string_view section) const;
  // The key names of the section in file order (duplicates kept).
  std::vector<std::string> KeyNames(std::string_view section) const;
  std::vector<std::string> SectionNames() const;

 private:
  explicit IniSnapshot(IniDocument document) : document_(std::move(document)) {}
  const IniDocument::Line* KeyLine(std::string_view section, std::string_view key) const;
  // The key and bare-text lines of the section, in file order.
  std::vector<const IniDocument::Line*> Entries(std::string_view section) const;

  IniDocument document_;
};

}  // namespace mousecfg
