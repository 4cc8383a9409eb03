#include "config/files/config_exchange.h"

#include <cstdint>
#include <optional>

#include "config/record/mouse_config_record.h"
#include "platform/debug/debug_output.h"
#include "platform/fs/file_sink.h"
#include "platform/fs/fs.h"
#include "platform/fs/json_file.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace {

std::optional<std::filesystem::path> AskForFile(const ConfigExchangeUi& ui, FileDialogRequest::Mode mode) {
  FileDialogRequest request;
  request.mode = mode;
  request.owner = ui.owner;
  request.title = mode == FileDialogRequest::Mode::Save ? ui.exportTitle : ui.importTitle;
  request.filters = {{kExchangeFilterName, kExchangeFilterPattern}};
  request.defaultExtension = kExchangeDefaultExtension;
  auto answer = ui.dialogs.Show(request);
  if (!answer || answer->path.empty()) return std::nullopt;
  return answer->path;
}

int Refuse(const ConfigExchangeUi& ui) {
  ui.messages.ShowMessageBoxModeless(ui.owner, ui.errorTitle, ui.errorText, 0, ui.okText);
  return 0;
}

// The name stored in an exchange file: its code units up to the first 0; nullopt when the file
// has no such name.
std::optional<std::u16string> StoredName(const Json& document) {
  if (!document.is_object()) return std::nullopt;
  const auto it = document.find(kExchangeNameKey);
  if (it == document.end() || !it->is_array()) return std::nullopt;
  std::u16string name;
  for (const Json& element : *it) {
    const auto number = JsonWholeNumber(element);
    if (!number) return std::nullopt;
    name.push_back(static_cast<char16_t>(static_cast<uint16_t>(*number)));
  }
  return name.substr(0, name.find(u'\0'));
}

bool SameDeviceName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

}  // namespace

int ExportMouseConfig(const ConfigExchangeUi& ui, const std::string& deviceName,
                      const std::filesystem::path& configFile) {
  const auto target = AskForFile(ui, FileDialogRequest::Mode::Save);
  if (!target) return 0;
  const auto text = ReadWholeFile(configFile);
  std::optional<Json> document;
  if (text) document = ParseJsonText(*text, configFile.string());
  if (!document || !document->is_object()) return Refuse(ui);

  Json units = Json::array();
  for (char16_t unit : Utf8ToUtf16(deviceName)) units.push_back(static_cast<uint16_t>(unit));
  (*document)[kExchangeNameKey] = std::move(units);
  if (!AtomicWriteFile(*target, JsonFileText(*document))) {
    DebugOutput("cannot write the exchange file " + target->string());
    return Refuse(ui);
  }
  return 1;
}

int ImportMouseConfig(const ConfigExchangeUi& ui, const std::string& deviceName,
                      const std::filesystem::path& configFile) {
  const auto source = AskForFile(ui, FileDialogRequest::Mode::Open);
  if (!source) return 0;
  const auto text = ReadWholeFile(*source);
  if (!text) {
    DebugOutput("cannot read the exchange file " + source->string());
    return Refuse(ui);
  }
  const auto document = ParseJsonText(*text, source->string());
  if (!document) return Refuse(ui);
  const auto name = StoredName(*document);
  if (!name || !SameDeviceName(*name, Utf8ToUtf16(deviceName))) return Refuse(ui);
  // Only a file that reads whole as a configuration replaces the device's, and it does so with
  // its values brought into range, as the page and the mouse will take them.
  MouseConfigRecord scratch;
  if (!scratch.FromJson(*document)) return Refuse(ui);
  if (!AtomicWriteFileFrom(configFile, [&scratch](FileSink& sink) { scratch.WriteJsonText(sink); })) {
    DebugOutput("cannot copy the exchange file over " + configFile.string());
    return Refuse(ui);
  }
  return 1;
}

}  // namespace mousecfg
