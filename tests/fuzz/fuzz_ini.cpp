// INI text, parsed and edited in memory by the code behind the file functions (the file functions
// are these edits between one read and one atomic write; ini_test checks that they match): every
// read, then writes and deletes whose results must read back. The input is the text; its last line
// is also the value written.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/ini/ini.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_snapshot.h"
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

// What a reader of the file would see after the edits so far.
IniSnapshot ReadBack(const IniDocument& document) { return IniSnapshot::FromBytes(document.ToBytes()); }

size_t CountKeys(const IniSnapshot& snapshot, std::string_view section, std::string_view key) {
  const auto lines = snapshot.SectionViews(section);
  return std::count_if(lines.begin(), lines.end(),
                       [&](const auto& l) { return EqualsIgnoreCase(l.first, key); });
}

size_t CountSections(const IniSnapshot& snapshot, std::string_view section) {
  const auto names = snapshot.SectionNames();
  return std::count_if(names.begin(), names.end(),
                       [&](const std::string& n) { return EqualsIgnoreCase(n, section); });
}

// Each state of the text is read back once and asked everything about it.
void WriteThenDelete(IniDocument& document, const std::string& section, const std::string& key,
                     const std::string& value) {
  const bool written =
      IniChangeRefusal(section, key, value) == nullptr && document.WriteString(section, key, value);
  if (IniChangeRefusal(section, key) != nullptr) return;
  const IniSnapshot afterWrite = ReadBack(document);
  if (written) {
    const std::string expected = TrimBlanksAndTabs(value);
    if (ReadsBackAsWritten(expected)) FUZZ_CHECK(afterWrite.String(section, key, kMissing) == expected);
  }
  const size_t before = CountKeys(afterWrite, section, key);
  if (document.DeleteKey(section, key) && before > 0) {
    const IniSnapshot afterDelete = ReadBack(document);
    FUZZ_CHECK(CountKeys(afterDelete, section, key) == before - 1);
    if (before == 1) FUZZ_CHECK(afterDelete.String(section, key, kMissing) == kMissing);
  }
}

}  // namespace
}  // namespace mousecfg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const std::string_view text = fuzz::AsText(data, size);
  IniDocument document = IniDocument::FromBytes(std::string(text));
  // Lines no edit touched stay byte for byte (a UTF-16 file is rewritten as UTF-8).
  if (!text.starts_with("\xFF\xFE")) FUZZ_CHECK(document.ToBytes() == text);

  const IniSnapshot snapshot = ReadBack(document);
  const std::vector<std::string> sections = snapshot.SectionNames();
  for (size_t s = 0; s < std::min(sections.size(), kSectionsRead); ++s) {
    snapshot.SectionText(sections[s]);
    for (const auto& [key, value] : snapshot.Section(sections[s])) {
      snapshot.String(sections[s], key);
      snapshot.Int(sections[s], key);
    }
  }

  const auto lastBreak = text.rfind('\n');
  const std::string value(lastBreak == std::string_view::npos ? text : text.substr(lastBreak + 1));
  if (!sections.empty()) {
    const auto lines = snapshot.Section(sections.front());
    if (!lines.empty()) WriteThenDelete(document, sections.front(), lines.front().first, value);
    WriteThenDelete(document, sections.front(), "FuzzKey", value);
  }
  WriteThenDelete(document, "FuzzSection", "FuzzKey", value);

  const std::string section = sections.empty() ? "FuzzSection" : sections.front();
  if (IniChangeRefusal(section) != nullptr) return 0;
  const size_t before = CountSections(ReadBack(document), section);
  if (document.DeleteSection(section) && before > 0)
    FUZZ_CHECK(CountSections(ReadBack(document), section) == before - 1);
  return 0;
}
