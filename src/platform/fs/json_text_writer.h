#pragma once
// JSON text written piece by piece into a file sink, in exactly the text the document library's
// pretty printer gives the same document (an indent of four blanks, no line break at the end,
// invalid UTF-8 in texts replaced). The caller gives object members in key order, as the printer
// orders them. Pieces are gathered and handed to the sink in large blocks; the rest goes at
// Flush or when the writer ends.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "platform/fs/file_sink.h"

namespace mousecfg {

// The program's JSON files indent each level by four blanks.
inline constexpr unsigned kJsonIndent = 4;
inline constexpr char kJsonIndentChar = ' ';

class JsonTextWriter {
 public:
  explicit JsonTextWriter(FileSink& sink);
  ~JsonTextWriter();
  JsonTextWriter(const JsonTextWriter&) = delete;
  JsonTextWriter& operator=(const JsonTextWriter&) = delete;

  void BeginObject() { Begin('{'); }
  void EndObject() { End('}'); }
  void BeginArray() { Begin('['); }
  void EndArray() { End(']'); }
  // The name of the next value, inside an object.
  void Key(std::string_view key);
  void Number(int64_t value);
  void Unsigned(uint64_t value);
  void Text(std::string_view text);
  // Any value, a whole document too, as the library prints it in this place.
  void Value(const nlohmann::json& value);
  void Flush();

 private:
  class Block;
  class Output;
  void BeforeValue();
  void Begin(char open);
  void End(char close);
  // A line break after an optional comma, and the indent of depth.
  void NewLine(size_t depth, bool comma);
  void Quoted(std::string_view text);
  void Integer(uint64_t magnitude, bool negative);
  void Binary(const nlohmann::json& value);  // value holds binary data
  // An array of integers only (as a macro's steps are), printed in one pass; false, with nothing
  // written, for any other array.
  bool IntegerArray(const nlohmann::json& array);
  // An element of the innermost open array that is a short array of integers (as a macro's step
  // pairs are), printed in one piece; false, with nothing written, for any other element.
  bool ShortIntegerArrayElement(const nlohmann::json& element);

  std::unique_ptr<Output> out_;
  Block* block_;                  // out_'s gathered output
  std::vector<char> hasMembers_;  // per open object or array
  bool afterKey_ = false;
};

}  // namespace mousecfg
