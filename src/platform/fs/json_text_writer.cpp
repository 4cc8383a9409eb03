#include "platform/fs/json_text_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace mousecfg {
namespace {

using Json = nlohmann::json;
constexpr std::size_t kBlockCapacity = 1 << 16;

// A text the printer writes between quotes as it stands: printable ASCII but the quote and the
// backslash.
bool IsPlain(std::string_view text) {
  return text.size() < kBlockCapacity / 2 && std::all_of(text.begin(), text.end(), [](char c) {
           return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
         });
}

constexpr std::size_t kLongestInteger = 20;  // "-9223372036854775808", or 20 digits unsigned
constexpr std::size_t kLongestIndentPiece = 256;
constexpr std::size_t kCopyChunk = 16;  // line starts are copied in pieces of this fixed size

// A comma, a line break and the blanks of the deepest indent in one piece, plus a chunk's slack for
// the copy of a line start's last piece.
constexpr auto kLineStartRun = [] {
  std::array<char, 2 + kLongestIndentPiece + kCopyChunk> run{};
  run.fill(kJsonIndentChar);
  run[0] = ',';
  run[1] = '\n';
  return run;
}();

// The room WriteLineStart needs for blanks (at most kLongestIndentPiece): it may write past its end.
constexpr std::size_t LineStartRoom(std::size_t blanks) { return 2 + blanks + kCopyChunk; }

// A line break after an optional comma, and blanks, written at `at`; returns the end.
char* WriteLineStart(char* at, bool comma, std::size_t blanks) {
  const char* const from = kLineStartRun.data() + (comma ? 0 : 1);
  const std::size_t length = (comma ? 2 : 1) + blanks;
  for (std::size_t done = 0; done < length; done += kCopyChunk)
    std::memcpy(at + done, from + done, kCopyChunk);
  return at + length;
}

// "00".."99": the two digits of every number below 100.
constexpr auto kTwoDigits = [] {
  std::array<char, 200> digits{};
  for (std::size_t n = 0; n < 100; ++n) {
    digits[2 * n] = static_cast<char>('0' + n / 10);
    digits[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return digits;
}();

// An integer's digits with its sign, written at `at` (room for kLongestInteger); returns the end.
char* WriteInteger(char* at, uint64_t magnitude, bool negative) {
  if (negative) *at++ = '-';
  if (magnitude < 10) {
    *at = static_cast<char>('0' + magnitude);
    return at + 1;
  }
  if (magnitude < 100) {
    std::memcpy(at, kTwoDigits.data() + 2 * magnitude, 2);
    return at + 2;
  }
  return std::to_chars(at, at + kLongestInteger, magnitude).ptr;
}

// The magnitude in unsigned arithmetic, where the most negative number has one too.
uint64_t Magnitude(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  return value < 0 ? 0 - bits : bits;
}

// An integer element of the document, written at `at` as WriteInteger does.
char* WriteIntegerValue(char* at, const Json& value) {
  if (const auto* magnitude = value.get_ptr<const Json::number_unsigned_t*>())
    return WriteInteger(at, *magnitude, false);
  const auto number = *value.get_ptr<const Json::number_integer_t*>();
  return WriteInteger(at, Magnitude(number), number < 0);
}

// Integer elements from first to last, each on a line of indent blanks (at most kLongestIndentPiece)
// after a comma but for a first one that has none, written at `at`; returns the end.
template <typename Elements>
char* WriteIntegerLines(char* at, Elements first, Elements last, std::size_t indent, bool comma) {
  for (; first != last; ++first, comma = true)
    at = WriteIntegerValue(WriteLineStart(at, comma, indent), *first);
  return at;
}

// The most elements an array printed whole into one room may have (a step's pair has two).
constexpr std::size_t kShortArray = 16;

// A short array of integers only.
bool IsShortIntegerArray(const Json& value) {
  const auto* elements = value.get_ptr<const Json::array_t*>();
  return elements && !elements->empty() && elements->size() <= kShortArray &&
         std::all_of(elements->begin(), elements->end(), [](const Json& e) { return e.is_number_integer(); });
}

// The room of a short integer array whose elements have indent blanks, with the line start before it.
constexpr std::size_t ShortIntegerArrayRoom(std::size_t indent) {
  return LineStartRoom(indent - kJsonIndent) + 1 + kShortArray * (LineStartRoom(indent) + kLongestInteger) +
         LineStartRoom(indent - kJsonIndent) + 1;
}

}  // namespace

// The library's printer writes into any output of this shape, mostly a character or a number at a
// time; this one gathers them and hands the sink large pieces.
class JsonTextWriter::Block final : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  explicit Block(FileSink& sink) : sink_(sink) {}
  void write_character(char c) override {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = c;
  }
  void write_characters(const char* s, std::size_t length) override {
    if (used_ + length > buffer_.size()) Flush();
    if (length >= buffer_.size()) return sink_.Write(std::string_view(s, length));
    std::copy_n(s, length, buffer_.data() + used_);
    used_ += length;
  }
  // Room for length characters (at most kBlockCapacity) at the end of the buffer; Commit keeps them.
  char* Room(std::size_t length) {
    if (used_ + length > buffer_.size()) Flush();
    return buffer_.data() + used_;
  }
  void Commit(std::size_t length) { used_ += length; }
  void Flush() {
    if (used_ > 0) sink_.Write(std::string_view(buffer_.data(), used_));
    used_ = 0;
  }

 private:
  FileSink& sink_;
  std::array<char, kBlockCapacity> buffer_;
  std::size_t used_ = 0;
};

// The gathered output and the library's printer writing into it, for what the writer does not
// print itself.
class JsonTextWriter::Output {
 public:
  explicit Output(FileSink& sink)
      : block(std::make_shared<Block>(sink)),
        library(block, kJsonIndentChar, Json::error_handler_t::replace) {}
  std::shared_ptr<Block> block;
  nlohmann::detail::serializer<Json> library;
};

JsonTextWriter::JsonTextWriter(FileSink& sink)
    : out_(std::make_unique<Output>(sink)), block_(out_->block.get()) {}

JsonTextWriter::~JsonTextWriter() { Flush(); }

void JsonTextWriter::Flush() { block_->Flush(); }

void JsonTextWriter::NewLine(size_t depth, bool comma) {
  Block& out = *block_;
  size_t blanks = depth * kJsonIndent;
  const size_t now = std::min(blanks, kLongestIndentPiece);
  char* const start = out.Room(LineStartRoom(now));
  out.Commit(static_cast<std::size_t>(WriteLineStart(start, comma, now) - start));
  for (blanks -= now; blanks > 0; blanks -= std::min(blanks, kLongestIndentPiece)) {
    const size_t more = std::min(blanks, kLongestIndentPiece);
    std::fill_n(out.Room(more), more, kJsonIndentChar);
    out.Commit(more);
  }
}

void JsonTextWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (hasMembers_.empty()) return;
  const bool comma = hasMembers_.back();
  hasMembers_.back() = true;
  NewLine(hasMembers_.size(), comma);
}

void JsonTextWriter::Key(std::string_view key) {
  BeforeValue();
  Quoted(key);
  block_->write_characters(": ", 2);
  afterKey_ = true;
}

void JsonTextWriter::Begin(char open) {
  BeforeValue();
  block_->write_character(open);
  hasMembers_.push_back(false);
}

void JsonTextWriter::End(char close) {
  const bool hadMembers = hasMembers_.back();
  hasMembers_.pop_back();
  if (hadMembers) NewLine(hasMembers_.size(), false);
  block_->write_character(close);
}

void JsonTextWriter::Number(int64_t value) {
  BeforeValue();
  Integer(Magnitude(value), value < 0);
}

void JsonTextWriter::Unsigned(uint64_t value) {
  BeforeValue();
  Integer(value, false);
}

void JsonTextWriter::Integer(uint64_t magnitude, bool negative) {
  char* const start = block_->Room(kLongestInteger);
  block_->Commit(static_cast<std::size_t>(WriteInteger(start, magnitude, negative) - start));
}

void JsonTextWriter::Text(std::string_view text) {
  BeforeValue();
  Quoted(text);
}

void JsonTextWriter::Quoted(std::string_view text) {
  if (!IsPlain(text)) return out_->library.dump(Json(std::string(text)), true, false, kJsonIndent, 0);
  Block& out = *block_;
  char* at = out.Room(text.size() + 2);
  at[0] = '"';
  std::memcpy(at + 1, text.data(), text.size());
  at[text.size() + 1] = '"';
  out.Commit(text.size() + 2);
}

void JsonTextWriter::Value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object:
      BeginObject();
      for (const auto& [key, member] : *value.get_ptr<const Json::object_t*>()) {
        Key(key);
        Value(member);
      }
      return EndObject();
    case Json::value_t::array:
      if (IntegerArray(value)) return;
      BeginArray();
      for (const Json& element : *value.get_ptr<const Json::array_t*>())
        if (!ShortIntegerArrayElement(element)) Value(element);
      return EndArray();
    case Json::value_t::number_integer:
      return Number(*value.get_ptr<const Json::number_integer_t*>());
    case Json::value_t::number_unsigned:
      return Unsigned(*value.get_ptr<const Json::number_unsigned_t*>());
    case Json::value_t::string:
      return Text(value.get_ref<const std::string&>());
    case Json::value_t::binary:
      return Binary(value);
    default:  // a boolean, null, a fraction: one piece, no indent
      BeforeValue();
      return out_->library.dump(value, true, false, kJsonIndent, 0);
  }
}

bool JsonTextWriter::IntegerArray(const Json& array) {
  const Json::array_t& elements = *array.get_ptr<const Json::array_t*>();
  const std::size_t depth = hasMembers_.size() + 1;
  const std::size_t indent = depth * kJsonIndent;
  if (elements.empty() || indent > kLongestIndentPiece ||
      !std::all_of(elements.begin(), elements.end(), [](const Json& e) { return e.is_number_integer(); }))
    return false;
  BeforeValue();
  Block& out = *block_;
  out.write_character('[');
  // Room for the worst case of as many elements as a block holds is asked once.
  const std::size_t elementRoom = LineStartRoom(indent) + kLongestInteger;
  const std::size_t elementsPerRoom = kBlockCapacity / elementRoom;
  bool comma = false;
  for (auto element = elements.begin(); element != elements.end();) {
    const auto count = static_cast<std::ptrdiff_t>(
        std::min(elementsPerRoom, static_cast<std::size_t>(elements.end() - element)));
    char* const start = out.Room(static_cast<std::size_t>(count) * elementRoom);
    char* const at = WriteIntegerLines(start, element, element + count, indent, comma);
    element += count;
    comma = true;
    out.Commit(static_cast<std::size_t>(at - start));
  }
  NewLine(depth - 1, false);
  out.write_character(']');
  return true;
}

bool JsonTextWriter::ShortIntegerArrayElement(const Json& element) {
  const std::size_t rowIndent = hasMembers_.size() * kJsonIndent;
  const std::size_t elementIndent = rowIndent + kJsonIndent;
  if (elementIndent > kLongestIndentPiece || !IsShortIntegerArray(element)) return false;
  const bool comma = hasMembers_.back();
  hasMembers_.back() = true;
  const Json::array_t& elements = *element.get_ptr<const Json::array_t*>();
  Block& out = *block_;
  char* const start = out.Room(ShortIntegerArrayRoom(elementIndent));
  char* at = WriteLineStart(start, comma, rowIndent);
  *at++ = '[';
  at = WriteIntegerLines(at, elements.begin(), elements.end(), elementIndent, false);
  at = WriteLineStart(at, false, rowIndent);
  *at++ = ']';
  out.Commit(static_cast<std::size_t>(at - start));
  return true;
}

// The library's form of binary data: an object of the bytes, on one line, and the subtype.
void JsonTextWriter::Binary(const Json& value) {
  const Json::binary_t& bytes = value.get_binary();
  Block& out = *block_;
  BeginObject();
  Key("bytes");
  BeforeValue();
  out.write_character('[');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out.write_characters(", ", 2);
    Integer(bytes[i], false);
  }
  out.write_character(']');
  Key("subtype");
  if (bytes.has_subtype()) {
    Unsigned(bytes.subtype());
  } else {
    Value(nullptr);
  }
  EndObject();
}

}  // namespace mousecfg
