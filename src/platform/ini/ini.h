#pragma once
// Private-profile style INI files: section and key names are matched without regard to case,
// the first of duplicate sections or keys wins, values are trimmed of blanks and tabs, a missing
// key reads as the default. Every read looks at the file as it is now (no cache). A write replaces
// the line in place (comments, order and line endings stay), appends a missing key to its section
// or a missing section to the file, and creates a missing file; it is atomic (temp + rename) and
// serialised per file. Files are UTF-8; a UTF-8 or UTF-16LE byte-order mark is accepted on read.
// Each read is one IniSnapshot of the file; a caller asking several things of one file makes one
// snapshot itself (ini_snapshot.h).
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/ini/ini_snapshot.h"

namespace mousecfg {

std::string IniReadString(const fs::path& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue = "");
// The value parsed like the C runtime's integer conversion (see ParseCInt); missing -> default.
int IniReadInt(const fs::path& file, std::string_view section, std::string_view key, int defaultValue = 0);
// Every key line of the section in file order (duplicates kept); empty for a missing section.
std::vector<IniLine> IniReadSection(const fs::path& file, std::string_view section);
std::vector<std::string> IniSectionNames(const fs::path& file);

bool IniWriteString(const fs::path& file, std::string_view section, std::string_view key,
                    std::string_view value);
bool IniWriteInt(const fs::path& file, std::string_view section, std::string_view key, int value);
bool IniDeleteKey(const fs::path& file, std::string_view section, std::string_view key);
bool IniDeleteSection(const fs::path& file, std::string_view section);

// Leading blanks and tabs skipped, an optional sign, digits up to the first non-digit; no digits
// gives 0; a value beyond the int range saturates.
int ParseCInt(std::string_view text);

}  // namespace mousecfg
