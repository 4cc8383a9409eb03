#include "platform/fs/json_save.h"

#include <algorithm>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/fs/file_sink.h"

namespace mousecfg {
namespace {

using Json = nlohmann::json;
constexpr int kIndent = 4;
constexpr char kIndentChar = ' ';

// The library's printer writes into any output of this shape, mostly a character or a number at a
// time; this one gathers them and hands the sink large pieces.
class SinkOutput final : public nlohmann::detail::output_adapter_protocol<char> {
 public:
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
  void Flush() {
    if (used_ > 0) sink_.Write(std::string_view(buffer_.data(), used_));
    used_ = 0;
  }

 private:
  FileSink& sink_;
  std::array<char, 1 << 16> buffer_;
  std::size_t used_ = 0;
};

}  // namespace

std::string JsonDocumentText(const Json& document) {
  return document.dump(kIndent, kIndentChar, false, Json::error_handler_t::replace);
}

bool AtomicWriteJson(const fs::path& path, const Json& document) {
  return AtomicWriteFileFrom(path, [&document](FileSink& sink) {
    const auto output = std::make_shared<SinkOutput>(sink);
    nlohmann::detail::serializer<Json> printer(output, kIndentChar, Json::error_handler_t::replace);
    printer.dump(document, true, false, kIndent);
    output->Flush();
  });
}

}  // namespace mousecfg
