// Importing a configuration exchange file: the device's MouseConfig.json afterwards holds the
// file's configuration with its values in range - a file that loads whole and saves to itself -
// (import accepted), or stays as it was (refused).
#include "config/files/config_exchange.h"
#include "config/record/mouse_config_record.h"
#include "fuzz_support.h"
#include "platform/dialogs/fake_dialogs.h"
#include "platform/fs/file_sink.h"
#include "platform/fs/fs.h"
#include "platform/fs/json_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  constexpr std::string_view kPrevious = "the configuration before the import\n";
  const std::string_view input = fuzz::AsText(data, size);
  const fs::path exchangeFile = fuzz::Scratch() / "Exported.Mouse.Config";
  const fs::path configFile = fuzz::Scratch() / "MouseA/Config/MouseConfig.json";
  fuzz::WriteBytes(exchangeFile, input);
  fuzz::WriteBytes(configFile, kPrevious);

  FakeFileDialogs dialogs;
  FakeMessageBoxes messages;
  dialogs.answers.push_back(FileDialogResult{exchangeFile, 0});
  const ConfigExchangeUi ui{dialogs, messages, nullptr, "Error", "ImportErr", "OK"};
  const int result = ImportMouseConfig(ui, "MouseA", configFile);

  FUZZ_CHECK(result == 0 || result == 1);
  const std::string written = ReadWholeFile(configFile).value_or("");
  if (result == 0) {
    FUZZ_CHECK(written == kPrevious);
    return 0;
  }
  const auto document = ParseJsonText(written, "imported configuration");
  FUZZ_CHECK(document.has_value());
  MouseConfigRecord record;
  FUZZ_CHECK(record.FromJson(*document));
  StringSink again;
  record.WriteJsonText(again);
  FUZZ_CHECK(again.text == written);
  return 0;
}
