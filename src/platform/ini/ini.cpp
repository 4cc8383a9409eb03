#include "platform/ini/ini.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <mutex>

#include "platform/debug/debug_output.h"
#include "platform/ini/ini_document.h"

namespace mousecfg {
namespace {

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

bool Refused(const fs::path& path, std::string_view section, std::string_view key = {},
             std::string_view value = {}) {
  const char* why = IniChangeRefusal(section, key, value);
  if (why) DebugOutput("INI change of " + path.string() + " refused: " + why);
  return why != nullptr;
}

// Edit returns false when it changed nothing; the file is then left alone.
template <typename Edit>
bool Rewrite(const fs::path& path, Edit edit) {
  std::lock_guard lock(FileMutex(path));
  auto bytes = ReadWholeFile(path);
  IniDocument document = IniDocument::FromBytes(bytes ? std::move(*bytes) : std::string());
  if (!edit(document)) return true;
  return AtomicWriteFile(path, document.ToBytes());
}

}  // namespace

// A line break in a name or value, '=' in a key or ']' in a section name would make the file say
// something else than the caller asked (a value adding a section or key of its own).
const char* IniChangeRefusal(std::string_view section, std::string_view key, std::string_view value) {
  const auto hasLineBreak = [](std::string_view text) { return text.find_first_of("\r\n") != text.npos; };
  return hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ? "a line break"
         : key.find('=') != key.npos                                       ? "'=' in the key"
         : section.find(']') != section.npos                               ? "']' in the section"
                                                                           : nullptr;
}

namespace {

// The C runtime's reading of a decimal number: blanks and tabs skipped, an optional sign, digits
// up to the first non-digit; the magnitude stops growing past cap.
struct CNumber {
  bool negative = false;
  unsigned long long magnitude = 0;
};
CNumber ReadCNumber(std::string_view text, unsigned long long cap) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  CNumber number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    number.magnitude = std::min(cap, number.magnitude * 10 + static_cast<unsigned>(text[i] - '0'));
  return number;
}

}  // namespace

int ParseCInt(std::string_view text) {
  const CNumber number = ReadCNumber(text, static_cast<unsigned long long>(INT_MAX) + 1);
  const auto value = static_cast<long long>(number.magnitude);
  if (number.negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::uint32_t ParseCUnsigned32(std::string_view text) {
  const CNumber number = ReadCNumber(text, 0x100000000ull);
  if (number.magnitude > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  const auto value = static_cast<std::uint32_t>(number.magnitude);
  return number.negative ? 0u - value : value;
}

std::string_view IniUnquotedView(std::string_view value) {
  const bool quoted =
      value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  return quoted ? value.substr(1, value.size() - 2) : value;
}

std::string IniUnquote(std::string_view value) { return std::string(IniUnquotedView(value)); }

std::string IniReadString(const fs::path& path, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
  return IniSnapshot::Read(path).String(section, key, defaultValue);
}

int IniReadInt(const fs::path& path, std::string_view section, std::string_view key, int defaultValue) {
  return IniSnapshot::Read(path).Int(section, key, defaultValue);
}

std::vector<IniLine> IniReadSection(const fs::path& path, std::string_view section) {
  return IniSnapshot::Read(path).Section(section);
}

std::vector<std::string> IniSectionText(const fs::path& path, std::string_view section) {
  return IniSnapshot::Read(path).SectionText(section);
}

std::vector<std::string> IniKeyNames(const fs::path& path, std::string_view section) {
  return IniSnapshot::Read(path).KeyNames(section);
}

std::vector<std::string> IniSectionNames(const fs::path& path) {
  return IniSnapshot::Read(path).SectionNames();
}

bool IniWriteString(const fs::path& path, std::string_view section, std::string_view key,
                    std::string_view value) {
  if (Refused(path, section, key, value)) return false;
  return Rewrite(path, [&](IniDocument& document) { return document.WriteString(section, key, value); });
}

bool IniWriteInt(const fs::path& path, std::string_view section, std::string_view key, int value) {
  return IniWriteString(path, section, key, std::to_string(value));
}

bool IniDeleteKey(const fs::path& path, std::string_view section, std::string_view key) {
  if (Refused(path, section, key)) return false;
  return Rewrite(path, [&](IniDocument& document) { return document.DeleteKey(section, key); });
}

bool IniDeleteSection(const fs::path& path, std::string_view section) {
  if (Refused(path, section)) return false;
  return Rewrite(path, [&](IniDocument& document) { return document.DeleteSection(section); });
}

}  // namespace mousecfg
