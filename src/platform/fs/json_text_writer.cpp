#include "platform/fs/json_text_writer.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

namespace mousecfg {
namespace {

constexpr size_t kIndent = 4;

// Text the printer writes between quotes as it stands: printable ASCII but the quote and the
// backslash.
bool NeedsNoEscape(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

}  // namespace

void JsonTextWriter::NewLine(size_t depth) {
  static constexpr std::string_view kBlanks = "                                ";
  sink_.Write("\n");
  for (size_t blanks = depth * kIndent; blanks > 0;) {
    const size_t piece = std::min(blanks, kBlanks.size());
    sink_.Write(kBlanks.substr(0, piece));
    blanks -= piece;
  }
}

void JsonTextWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (hasMembers_.empty()) return;
  if (hasMembers_.back()) sink_.Write(",");
  hasMembers_.back() = true;
  NewLine(hasMembers_.size());
}

void JsonTextWriter::Key(std::string_view key) {
  BeforeValue();
  Quoted(key);
  sink_.Write(": ");
  afterKey_ = true;
}

void JsonTextWriter::Begin(char open) {
  BeforeValue();
  sink_.Write(std::string_view(&open, 1));
  hasMembers_.push_back(false);
}

void JsonTextWriter::End(char close) {
  const bool hadMembers = hasMembers_.back();
  hasMembers_.pop_back();
  if (hadMembers) NewLine(hasMembers_.size());
  sink_.Write(std::string_view(&close, 1));
}

void JsonTextWriter::Number(int64_t value) {
  BeforeValue();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  sink_.Write(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void JsonTextWriter::Text(std::string_view text) {
  BeforeValue();
  Quoted(text);
}

void JsonTextWriter::Quoted(std::string_view text) {
  if (NeedsNoEscape(text)) {
    sink_.Write("\"");
    sink_.Write(text);
    sink_.Write("\"");
    return;
  }
  // Escapes and replacements exactly as the printer makes them.
  sink_.Write(
      nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace mousecfg
