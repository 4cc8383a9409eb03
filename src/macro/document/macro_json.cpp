/*
 * Converts macros and groups between MacroItem values and their JSON objects. The two field tables
 * drive reading, writing and read-back alike, so the ten header numbers stay in step across all
 * three. The read-back functions give what a write followed by a read would give, without building
 * JSON. They apply the same steps: DocumentText once per write and once per read, names cut at the
 * first 0 unit, and BoundRecordCounts.
 */
#include "macro/document/macro_json.h"

#include <cmath>

#include "platform/debug/debug_output.h"
#include "platform/fs/json_save.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

// The header numbers of "macData" and the record fields they fill.
constexpr std::pair<const char*, uint8_t MacroRecord::*> kByteFields[] = {
    {"rptType", &MacroRecord::rptType},
    {"numLed", &MacroRecord::numLed},
    {"YStepEn", &MacroRecord::YStepEn},
    {"YStep", &MacroRecord::YStep},
};
constexpr std::pair<const char*, uint16_t MacroRecord::*> kWordFields[] = {
    {"macRpt", &MacroRecord::macRpt}, {"num", &MacroRecord::num},       {"numXY", &MacroRecord::numXY},
    {"numWhl", &MacroRecord::numWhl}, {"numCpi", &MacroRecord::numCpi}, {"numMedia", &MacroRecord::numMedia},
};

// Any JSON number or boolean; a fraction is cut toward zero and the low bits that fit T are kept.
template <typename T>
T ReadNumber(const Json& value) {
  // Documents hold unsigned numbers almost only: they are taken without the library's conversions.
  if (const auto* number = value.get_ptr<const Json::number_unsigned_t*>()) return static_cast<T>(*number);
  if (value.is_boolean()) return static_cast<T>(value.get<bool>() ? 1 : 0);
  if (value.is_number_unsigned()) return static_cast<T>(value.get<uint64_t>());
  // A negative integer keeps its two's-complement low bits: -1 read as uint8_t gives 255.
  if (value.is_number_integer()) return static_cast<T>(static_cast<uint64_t>(value.get<int64_t>()));
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (!std::isfinite(v)) return 0;
    // Example: -1.5 truncates to -1, fmod keeps -1, and adding 2^32 gives 4294967295, which a
    // uint16_t field reads as 65535. NaN and infinities read 0.
    double low = std::fmod(std::trunc(v), 4294967296.0);  // exact: the low 32 bits
    if (low < 0) low += 4294967296.0;
    return static_cast<T>(static_cast<uint32_t>(low));
  }
  // Strings, arrays, objects and null all land here.
  throw MacroJsonError("number expected, got " + std::string(value.type_name()));
}

// An array of unsigned numbers, one per element of values, made at its final size.
template <typename Values>
Json NumberArrayJson(const Values& values) {
  Json array(Json::value_t::array);
  Json::array_t& elements = *array.get_ptr<Json::array_t*>();
  elements.reserve(values.size());
  // The cast makes char16_t code units and other field types plain JSON numbers.
  for (const auto value : values) elements.emplace_back(static_cast<Json::number_unsigned_t>(value));
  return array;
}

template <typename T, size_t N>
void ReadSlots(const Json& array, std::array<T, N>& slots) {
  // at() throws when the JSON array holds fewer than N elements; elements past N are ignored.
  for (size_t i = 0; i < N; ++i) slots[i] = ReadNumber<T>(array.at(i));
}

}  // namespace

void ReadMacData(const Json& j, MacroRecord& r) {
  r = MacroRecord{};
  for (const auto& [key, field] : kByteFields) r.*field = ReadNumber<uint8_t>(j.at(key));
  for (const auto& [key, field] : kWordFields) r.*field = ReadNumber<uint16_t>(j.at(key));
  ReadSlots(j.at("macSta"), r.macSta);
  ReadSlots(j.at("macVal"), r.macVal);
  const Json& ext = j.at("extVal");
  // Every step must be a two-element array, x then y.
  for (int i = 0; i < MaxMacroSteps; ++i) {
    const Json& pair = ext.at(i);
    r.extVal[i] = {ReadNumber<uint16_t>(pair.at(0)), ReadNumber<uint16_t>(pair.at(1))};
  }
  ReadSlots(j.at("macDly"), r.macDly);
  BoundRecordCounts(r);
}

Json MacDataJson(const MacroRecord& r) {
  Json j(Json::value_t::object);
  Json::object_t& members = *j.get_ptr<Json::object_t*>();
  // nlohmann's object_t is a std::map, so the order of emplacing does not set the order of members
  // in the dump.
  for (const auto& [key, field] : kByteFields) members.emplace(key, r.*field);
  for (const auto& [key, field] : kWordFields) members.emplace(key, r.*field);
  members.emplace("macSta", NumberArrayJson(r.macSta));
  members.emplace("macVal", NumberArrayJson(r.macVal));
  // Each step's pair is built where it stays: the document holds 500 of them per macro.
  Json& ext = members.emplace("extVal", Json::value_t::array).first->second;
  Json::array_t& pairs = *ext.get_ptr<Json::array_t*>();
  pairs.reserve(r.extVal.size());
  for (const auto& e : r.extVal) {
    Json::array_t& pair = *pairs.emplace_back(Json::value_t::array).get_ptr<Json::array_t*>();
    pair.reserve(2);
    pair.emplace_back(e.x);
    pair.emplace_back(e.y);
  }
  members.emplace("macDly", NumberArrayJson(r.macDly));
  return j;
}

std::u16string ReadUnitArray(const Json& units) {
  std::u16string text;
  for (const Json& unit : units) {
    const auto u = ReadNumber<char16_t>(unit);
    // Units after the first 0 are ignored: [72, 105, 0, 88] gives "Hi".
    if (u == 0) break;
    text.push_back(u);
  }
  return text;
}

Json UnitArrayJson(const std::u16string& text) { return NumberArrayJson(text); }

// Converting to the ANSI code page and back leaves only what that code page can hold.
std::string DocumentText(std::string_view utf8) { return AnsiToUtf8(Utf8ToAnsi(utf8)); }

// get_ref throws when the value is not a string.
std::string ReadDocumentText(const Json& value) { return DocumentText(value.get_ref<const std::string&>()); }

MacroItem ReadMacroObject(const Json& j) {
  MacroItem macro;
  macro.guid = ReadDocumentText(j.at("MacroGuid"));
  // Optional keys left out keep their defaults: an empty name and a bound-key count of 0.
  if (j.contains("MacroName")) macro.name = ReadUnitArray(j.at("MacroName"));
  if (j.contains("BindKeys")) macro.boundKeyCount = ReadNumber<int32_t>(j.at("BindKeys"));
  if (j.contains("BindKeysInfo")) {
    for (const Json& device : j.at("BindKeysInfo")) {
      std::u16string name;
      if (device.contains("BindDeviceName")) name = ReadUnitArray(device.at("BindDeviceName"));
      std::vector<KeyBinding> keys;
      if (device.contains("BindKeysData"))
        for (const Json& key : device.at("BindKeysData"))
          keys.push_back({ReadDocumentText(key.at("KeyName")), ReadDocumentText(key.at("Config"))});
      // A repeated device name replaces the earlier entry's keys; a device without BindDeviceName
      // is filed under the empty name.
      macro.bindings[name] = std::move(keys);
    }
  }
  ReadMacData(j.at("macData"), macro.body);
  return macro;
}

MacroGroup ReadGroupObject(const Json& j) {
  MacroGroup group;
  if (j.contains("GrpName")) group.name = ReadUnitArray(j.at("GrpName"));
  group.guid = ReadDocumentText(j.at("GrpGuid"));
  if (j.contains("MacroInfo")) {
    const Json& macros = j.at("MacroInfo");
    // A macro is about 6 KB: growing the list step by step would copy each one several times.
    if (macros.is_array()) group.macros.reserve(macros.size());
    for (const Json& macro : macros) group.macros.push_back(ReadMacroObject(macro));
  }
  return group;
}

namespace {

// A GUID and a name as a read gives them back once they were written.
std::string ReadBackText(std::string_view utf8) { return DocumentText(DocumentText(utf8)); }
// With no 0 unit, find gives npos and substr keeps the whole name.
std::u16string ReadBackName(const std::u16string& name) { return name.substr(0, name.find(u'\0')); }

}  // namespace

MacroGroup GroupObjectReadBack(std::string_view guid, const std::u16string& name) {
  // The GUID goes through DocumentText twice: once as written, once as read.
  return {ReadBackText(guid), ReadBackName(name), {}};
}

MacroItem MacroObjectReadBack(const MacroItem& macro) {
  // Bindings stay empty because MacroObjectJson writes no "BindKeysInfo". The record starts
  // zeroed, because macData carries only the header numbers and step arrays.
  MacroItem item{ReadBackText(macro.guid), ReadBackName(macro.name), MacroRecord{}, macro.boundKeyCount, {}};
  MacroRecord& r = item.body;
  for (const auto& [key, field] : kByteFields) r.*field = macro.body.*field;
  for (const auto& [key, field] : kWordFields) r.*field = macro.body.*field;
  r.macSta = macro.body.macSta;
  r.macVal = macro.body.macVal;
  r.extVal = macro.body.extVal;
  r.macDly = macro.body.macDly;
  // Clamps the counts as ReadMacData does after a read.
  BoundRecordCounts(r);
  return item;
}

Json MacroObjectJson(const MacroItem& macro) {
  Json j(Json::value_t::object);
  Json::object_t& members = *j.get_ptr<Json::object_t*>();
  members.emplace("BindKeys", macro.boundKeyCount);
  members.emplace("MacroGuid", DocumentText(macro.guid));
  members.emplace("MacroName", UnitArrayJson(macro.name));
  members.emplace("macData", MacDataJson(macro.body));
  return j;
}

void InsertIntoArray(Json& array, int position, Json value) {
  if (array.is_null()) array = Json::array();
  if (!array.is_array()) throw MacroJsonError("array expected, got " + std::string(array.type_name()));
  // With 3 elements, position 1 inserts before the second element, while 3 or -1 appends.
  if (position < 0 || position >= static_cast<int>(array.size()))
    array.push_back(std::move(value));
  else
    array.insert(array.begin() + position, std::move(value));
}

std::string DumpJson(const Json& value) { return JsonDocumentText(value); }

// On a value that is not an object, nlohmann's find gives end().
Json::const_iterator FindGrpNameKey(const Json& value) { return value.find("GrpName"); }

}  // namespace mousecfg
