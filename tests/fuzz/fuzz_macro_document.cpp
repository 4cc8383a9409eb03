// The macro document: any file is loaded; rebuilding the document from the groups read, saving it
// and loading it again gives the same groups.
#include "fuzz_support.h"
#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const fs::path root = fuzz::Scratch() / "macro_document";
  fs::remove_all(root);  // an unreadable document is kept beside it under a new name each time
  const ProgramFolder folder(root);
  FakeFileDialogs dialogs;
  FakeMessageBoxes messages;
  fuzz::CountingRandom random;
  MacroStore store(folder, dialogs, messages, random);
  fuzz::WriteBytes(store.DocumentPath(), fuzz::AsText(data, size));

  store.LoadConfig();
  const std::vector<MacroGroup> groups = store.Groups();
  store.RebuildDocument();
  if (!store.SaveConfig()) return 0;
  MacroStore reloaded(folder, dialogs, messages, random);
  reloaded.LoadConfig();
  FUZZ_CHECK(reloaded.Groups() == groups);
  return 0;
}
