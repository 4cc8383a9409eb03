/*
 * Turns a layout file path into a parsed JSON document, and logs the reason when that fails.
 */
#include "ui/layout/layout_document.h"

#include "ui/layout/layout_reading.h"

namespace mousecfg {

std::optional<Json> ReadLayoutDocument(const ProgramFolder& folder, std::string_view path) {
  const fs::path file = folder.Resolve(path);
  const std::optional<std::string> text = ReadWholeFile(file);
  if (!text) {
    LogLayoutProblem(file.string(), "cannot be read");
    return std::nullopt;
  }
  return ParseLayoutText(*text, file.string());
}

std::optional<Json> ParseLayoutText(std::string_view text, std::string_view what) {
  // With exceptions off, bad input gives a discarded value instead of a throw; the next line
  // checks for it.
  Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    LogLayoutProblem(what, "is no JSON");
    return std::nullopt;
  }
  return document;
}

}  // namespace mousecfg
