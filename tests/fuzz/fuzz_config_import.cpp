// Importing a configuration exchange file: the device's MouseConfig.json afterwards holds the
// file's exact bytes (import accepted) or stays as it was (refused).
#include "config/files/config_exchange.h"
#include "fuzz_support.h"
#include "platform/dialogs/fake_dialogs.h"
#include "platform/fs/fs.h"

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
  FUZZ_CHECK(ReadWholeFile(configFile) == std::string(result == 1 ? input : kPrevious));
  return 0;
}
