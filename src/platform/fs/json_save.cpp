/*
 * Writes documents in one shared layout. JsonDocumentText builds the whole text in memory, while
 * AtomicWriteJson streams the same text through JsonTextWriter into an atomic file write.
 */
#include "platform/fs/json_save.h"

#include <nlohmann/json.hpp>

#include "platform/fs/file_sink.h"
#include "platform/fs/json_text_writer.h"

namespace mousecfg {
namespace {

using Json = nlohmann::json;

}  // namespace

std::string JsonDocumentText(const Json& document) {
  return document.dump(kJsonIndent, kJsonIndentChar, false, Json::error_handler_t::replace);
}

bool AtomicWriteJson(const fs::path& path, const Json& document) {
  return AtomicWriteFileFrom(path, [&document](FileSink& sink) {
    JsonTextWriter writer(sink);
    writer.Value(document);
    writer.Flush();
  });
}

}  // namespace mousecfg
