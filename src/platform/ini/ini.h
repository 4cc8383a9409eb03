#pragma once
// Private-profile style INI files, read as Windows reads the files it wrote (Set.ini, the device
// descriptions, language and ".dat" files come from there):
// - CR LF, LF, a lone CR or a mix of them end lines alike, and so does the end of the file.
// - Section and key names are matched without regard to case; the first of duplicate sections or
//   keys wins. Blanks around a name the caller passes do not count (" Set " finds [Set]); tabs do.
// - Only a line starting with ';' (after blanks) is a comment; '#' is ordinary text.
// - A line inside a section without '=' is no key: a key read never finds it and it is not among
//   the key names, but the section's text lists it bare.
// - Values are trimmed of blanks and tabs. A key read then drops one pair of equal quotes (" or ')
//   around a value of two or more characters; everything between them stays. Section reads keep
//   the quotes as written.
// - Integers are read from the unquoted value as the C runtime reads them (see ParseCInt); an
//   empty value or a missing key gives the default.
// Where this deliberately differs from Windows: a file without a byte-order mark is read as UTF-8,
// not in the ANSI code page, and a UTF-8 or UTF-16LE mark is accepted; integers saturate at the
// int range instead of wrapping; long values are never truncated; files this program creates end
// their lines with LF; values are written as given, except that a write or delete whose section,
// key or value holds CR or LF, whose key holds '=' or whose section holds ']' is refused: it
// returns false and leaves the file byte for byte as it was.
//
// Every read looks at the file as it is now (no cache): each file function reads one IniSnapshot
// of it (ini_snapshot.h), and a caller asking several things of one file makes one snapshot itself.
// A write replaces the line in place (comments, order and every line's ending stay), appends a
// missing key to its section or a missing section to the file (new lines end as the file's first
// line does), and creates a missing file; it is atomic (temp + rename) and serialised per file.
// Callable from any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/ini/ini_snapshot.h"

namespace mousecfg {

std::string IniReadString(const fs::path& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue = "");
int IniReadInt(const fs::path& file, std::string_view section, std::string_view key, int defaultValue = 0);
// Every key line of the section in file order (duplicates kept, quotes kept); empty for a missing
// section.
std::vector<IniLine> IniReadSection(const fs::path& file, std::string_view section);
// The section as Windows reads it whole: "name=value" for each key line, the bare text of every
// other line that is neither blank nor a comment, in file order, quotes kept.
std::vector<std::string> IniSectionText(const fs::path& file, std::string_view section);
std::vector<std::string> IniKeyNames(const fs::path& file, std::string_view section);
std::vector<std::string> IniSectionNames(const fs::path& file);

// False when the change is refused (above) or the file cannot be written.
bool IniWriteString(const fs::path& file, std::string_view section, std::string_view key,
                    std::string_view value);
bool IniWriteInt(const fs::path& file, std::string_view section, std::string_view key, int value);
bool IniDeleteKey(const fs::path& file, std::string_view section, std::string_view key);
bool IniDeleteSection(const fs::path& file, std::string_view section);

// Why a write or delete of these names and value is refused (above); nullptr when it is not.
const char* IniChangeRefusal(std::string_view section, std::string_view key = {},
                             std::string_view value = {});

// A value as a key read gives it: one pair of equal quotes (" or ') around a value of two or more
// characters removed. For values taken from a section read.
std::string IniUnquote(std::string_view value);
// The same as a view into value.
std::string_view IniUnquotedView(std::string_view value);

// Leading blanks and tabs skipped, an optional sign, digits up to the first non-digit; no digits
// gives 0; a value beyond the int range saturates.
int ParseCInt(std::string_view text);
// The same read as an unsigned 32-bit number: a minus wraps around, a value beyond 32 bits gives
// 0xFFFFFFFF.
std::uint32_t ParseCUnsigned32(std::string_view text);

}  // namespace mousecfg
