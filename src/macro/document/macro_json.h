#pragma once
// The JSON form of macros shared by the macro document, the group exchange file and the
// built-in macro files (macro_list_file.h): "macData" objects, names as arrays of UTF-16 code
// units, texts passed through the ANSI code page. Readers throw (nlohmann's exceptions or MacroJsonError) on
// a missing required key, a value of the wrong type or an array that is too short.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "macro/document/macro_list_file.h"
#include "macro/record/macro_item.h"
#include "macro/record/macro_record.h"
#include "platform/fs/fs.h"

namespace mousecfg {

using Json = nlohmann::json;

struct MacroJsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Fills record from a "macData" object: the ten header numbers and slots 0..499 of the four
// step arrays; fields the object does not hold are zero. Counts beyond the record's tables are
// clamped.
void ReadMacData(const Json& macData, MacroRecord& record);
Json MacDataJson(const MacroRecord& record);

// A name stored as UTF-16 code units; it ends at the first 0 unit.
std::u16string ReadUnitArray(const Json& units);
Json UnitArrayJson(const std::u16string& text);

// GUIDs and binding texts pass through the ANSI code page on the way in and out, so characters
// it lacks do not survive (names are stored as unit arrays for that reason).
std::string DocumentText(std::string_view utf8);
std::string ReadDocumentText(const Json& value);

MacroItem ReadMacroObject(const Json& macro);
MacroGroup ReadGroupObject(const Json& group);
// A new macro object: "BindKeys", "MacroGuid", "MacroName", "macData".
Json MacroObjectJson(const MacroItem& macro);
// What ReadMacroObject gives for MacroObjectJson(macro), without the JSON in between: the record
// keeps its header numbers and steps only, the name ends at its first 0 unit, no bindings.
MacroItem MacroObjectReadBack(const MacroItem& macro);
// What ReadGroupObject gives for a new group object of that GUID and name, with no macros yet.
MacroGroup GroupObjectReadBack(std::string_view guid, const std::u16string& name);

// Inserts value at position of array (appends when position is not a place in it); a null
// array becomes an empty one first.
void InsertIntoArray(Json& array, int position, Json value);

// The file format: keys sorted, indent of four blanks, no final line break.
std::string DumpJson(const Json& value);

// The "GrpName" member of an exchange file's group, or end() when value is no object or has none.
Json::const_iterator FindGrpNameKey(const Json& value);

}  // namespace mousecfg
