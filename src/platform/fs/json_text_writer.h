#pragma once
// A JSON document written piece by piece into a file sink, in exactly the text JsonDocumentText
// gives the same document (indent of four blanks, no line break at the end), for files saved
// often enough that building the whole document in memory first shows. The caller gives object
// members in key order, as the document's printer orders them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/fs/file_sink.h"

namespace mousecfg {

class JsonTextWriter {
 public:
  explicit JsonTextWriter(FileSink& sink) : sink_(sink) {}

  void BeginObject() { Begin('{'); }
  void EndObject() { End('}'); }
  void BeginArray() { Begin('['); }
  void EndArray() { End(']'); }
  // The name of the next value, inside an object.
  void Key(std::string_view key);
  void Number(int64_t value);
  // Invalid UTF-8 is replaced, as the document's printer replaces it.
  void Text(std::string_view text);

 private:
  void BeforeValue();
  void Begin(char open);
  void End(char close);
  void NewLine(size_t depth);
  void Quoted(std::string_view text);

  FileSink& sink_;
  std::vector<bool> hasMembers_;  // per open object or array
  bool afterKey_ = false;
};

}  // namespace mousecfg
