// INI files: every read on any file, then writes and deletes whose results must read back. The
// input is the file; its last line is also the value written.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

constexpr const char* kMissing = "\x01missing\x01";
constexpr size_t kSectionsRead = 8;

std::string TrimBlanksAndTabs(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// A value in quotes reads without them, so only other values must read back as written.
bool ReadsBackAsWritten(const std::string& trimmed) {
  return trimmed.size() < 2 || trimmed.front() != trimmed.back() ||
         (trimmed.front() != '"' && trimmed.front() != '\'');
}

size_t CountKeys(const fs::path& file, std::string_view section, std::string_view key) {
  const auto lines = IniReadSection(file, section);
  return std::count_if(lines.begin(), lines.end(),
                       [&](const IniLine& l) { return EqualsIgnoreCase(l.first, key); });
}

size_t CountSections(const fs::path& file, std::string_view section) {
  const auto names = IniSectionNames(file);
  return std::count_if(names.begin(), names.end(),
                       [&](const std::string& n) { return EqualsIgnoreCase(n, section); });
}

void WriteThenDelete(const fs::path& file, const std::string& section, const std::string& key,
                     const std::string& value) {
  if (IniWriteString(file, section, key, value)) {
    const std::string expected = TrimBlanksAndTabs(value);
    if (ReadsBackAsWritten(expected)) FUZZ_CHECK(IniReadString(file, section, key, kMissing) == expected);
  }
  const size_t before = CountKeys(file, section, key);
  if (IniDeleteKey(file, section, key) && before > 0) {
    FUZZ_CHECK(CountKeys(file, section, key) == before - 1);
    if (before == 1) FUZZ_CHECK(IniReadString(file, section, key, kMissing) == kMissing);
  }
}

}  // namespace
}  // namespace mousecfg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const std::string_view text = fuzz::AsText(data, size);
  const fs::path file = fuzz::Scratch() / "Set.ini";
  fuzz::WriteBytes(file, text);

  const std::vector<std::string> sections = IniSectionNames(file);
  for (size_t s = 0; s < std::min(sections.size(), kSectionsRead); ++s)
    for (const auto& [key, value] : IniReadSection(file, sections[s])) {
      IniReadString(file, sections[s], key);
      IniReadInt(file, sections[s], key);
    }

  const auto lastBreak = text.rfind('\n');
  const std::string value(lastBreak == std::string_view::npos ? text : text.substr(lastBreak + 1));
  if (!sections.empty()) {
    const auto lines = IniReadSection(file, sections.front());
    if (!lines.empty()) WriteThenDelete(file, sections.front(), lines.front().first, value);
    WriteThenDelete(file, sections.front(), "FuzzKey", value);
  }
  WriteThenDelete(file, "FuzzSection", "FuzzKey", value);

  const std::string section = sections.empty() ? "FuzzSection" : sections.front();
  const size_t before = CountSections(file, section);
  if (IniDeleteSection(file, section) && before > 0) FUZZ_CHECK(CountSections(file, section) == before - 1);
  return 0;
}
