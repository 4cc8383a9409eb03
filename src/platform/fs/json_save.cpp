#include "platform/fs/json_save.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/fs/file_sink.h"

namespace mousecfg {
namespace {

using Json = nlohmann::json;
constexpr unsigned kIndent = 4;
constexpr char kIndentChar = ' ';

// The library's printer writes into any output of this shape, mostly a character or a number at a
// time; this one gathers them and hands the sink large pieces.
class SinkOutput final : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  static constexpr std::size_t kCapacity = 1 << 16;

  explicit SinkOutput(FileSink& sink) : sink_(sink) {}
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
  // Room for length characters (at most kCapacity) at the end of the buffer; Commit keeps them.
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
  std::array<char, kCapacity> buffer_;
  std::size_t used_ = 0;
};

// Prints exactly as the library's pretty printer does, but writes objects, arrays, plain keys and
// texts and integers itself, a line at a time: a saved document is almost only those, and the
// library's printer hands them over a few characters per call. Every other value (a text that
// needs escapes or replacements, a fraction, a boolean, null) goes to the library's printer.
class DocumentPrinter {
  static constexpr unsigned kShortIndent = 256;

 public:
  explicit DocumentPrinter(const std::shared_ptr<SinkOutput>& out)
      : out_(*out), library_(out, kIndentChar, Json::error_handler_t::replace) {}

  void Print(const Json& value, unsigned indent) {
    switch (value.type()) {
      case Json::value_t::object: {
        const auto& members = *value.get_ptr<const Json::object_t*>();
        if (members.empty()) return Write("{}");
        const char* separator = "{\n";
        for (const auto& [key, member] : members) {
          Line(separator, indent + kIndent);
          separator = ",\n";
          Text(key);
          Write(": ");
          Print(member, indent + kIndent);
        }
        return Close('}', indent);
      }
      case Json::value_t::array: {
        const auto& elements = *value.get_ptr<const Json::array_t*>();
        if (elements.empty()) return Write("[]");
        const char* separator = "[\n";
        for (const Json& element : elements) {
          Line(separator, indent + kIndent);
          separator = ",\n";
          Print(element, indent + kIndent);
        }
        return Close(']', indent);
      }
      case Json::value_t::number_unsigned:
        return Integer(*value.get_ptr<const Json::number_unsigned_t*>(), false);
      case Json::value_t::number_integer: {
        const Json::number_integer_t number = *value.get_ptr<const Json::number_integer_t*>();
        // The magnitude in unsigned arithmetic, where the most negative number has one too.
        const auto magnitude = static_cast<uint64_t>(number);
        return Integer(number < 0 ? 0 - magnitude : magnitude, number < 0);
      }
      case Json::value_t::binary:
        return Binary(value.get_binary(), indent);
      case Json::value_t::string:
        if (IsPlain(value.get_ref<const std::string&>()))
          return PlainText(value.get_ref<const std::string&>());
        [[fallthrough]];
      default:
        library_.dump(value, true, false, kIndent, indent);
    }
  }

 private:
  // A text the library writes as it is: printable ASCII without quotes or backslashes.
  static bool IsPlain(std::string_view text) {
    return text.size() < SinkOutput::kCapacity / 2 && std::all_of(text.begin(), text.end(), [](char c) {
             return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
           });
  }

  void Write(std::string_view piece) { out_.write_characters(piece.data(), piece.size()); }

  // Two characters, then the indent of the next line.
  void Line(const char* separator, unsigned indent) {
    if (indent > kShortIndent) {
      Write(std::string_view(separator, 2));
      return Spaces(indent);
    }
    char* at = out_.Room(2 + indent);
    at[0] = separator[0];
    at[1] = separator[1];
    std::memset(at + 2, kIndentChar, indent);
    out_.Commit(2 + indent);
  }

  void Spaces(unsigned count) {
    while (count > 0) {
      const unsigned now = std::min(count, kShortIndent);
      std::memset(out_.Room(now), kIndentChar, now);
      out_.Commit(now);
      count -= now;
    }
  }

  void Close(char bracket, unsigned indent) {
    Write("\n");
    Spaces(indent);
    out_.write_character(bracket);
  }

  void Text(const std::string& text) {
    if (IsPlain(text)) return PlainText(text);
    library_.dump(Json(text), true, false, kIndent, 0);
  }

  void PlainText(std::string_view text) {
    char* at = out_.Room(text.size() + 2);
    at[0] = '"';
    std::memcpy(at + 1, text.data(), text.size());
    at[text.size() + 1] = '"';
    out_.Commit(text.size() + 2);
  }

  // The library's form of binary data, in an object of its own.
  void Binary(const Json::binary_t& bytes, unsigned indent) {
    Write("{\n");
    Spaces(indent + kIndent);
    Write("\"bytes\": [");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i > 0) Write(", ");
      Integer(bytes[i], false);
    }
    Write("],\n");
    Spaces(indent + kIndent);
    Write("\"subtype\": ");
    if (bytes.has_subtype())
      Integer(bytes.subtype(), false);
    else
      Write("null");
    Close('}', indent);
  }

  void Integer(uint64_t magnitude, bool negative) {
    char digits[24];
    char* start = digits + sizeof digits;
    do {
      *--start = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--start = '-';
    const auto length = static_cast<std::size_t>(digits + sizeof digits - start);
    std::memcpy(out_.Room(length), start, length);
    out_.Commit(length);
  }

  SinkOutput& out_;
  nlohmann::detail::serializer<Json> library_;
};

}  // namespace

std::string JsonDocumentText(const Json& document) {
  return document.dump(kIndent, kIndentChar, false, Json::error_handler_t::replace);
}

bool AtomicWriteJson(const fs::path& path, const Json& document) {
  return AtomicWriteFileFrom(path, [&document](FileSink& sink) {
    const auto output = std::make_shared<SinkOutput>(sink);
    DocumentPrinter(output).Print(document, 0);
    output->Flush();
  });
}

}  // namespace mousecfg
