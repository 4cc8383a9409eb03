// Importing a macro group into a document of one empty group: the first input byte picks a
// ".Macro.Config" or a ".dat" file (bit 0) and where the group goes (bits 1-2); the rest is the
// file. Afterwards the document on disk holds the groups the store shows; an accepted import adds
// one group, a refused one none.
#include "fuzz_support.h"
#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"

namespace mousecfg {
namespace {

struct Session {
  explicit Session(const ProgramFolder& folder, uint8_t firstRandomByte = 0)
      : random(firstRandomByte), store(folder, dialogs, messages, random) {}
  FakeFileDialogs dialogs;
  FakeMessageBoxes messages;
  fuzz::CountingRandom random;
  MacroStore store;
};

// The document every import starts from: one group without macros, as the store writes it. Its
// GUID starts half-way between those of a fresh session (16 bytes each), so no imported group
// ever shares it.
std::string BaseDocument(const ProgramFolder& folder) {
  Session session(folder, 8);
  fs::create_directories(session.store.DocumentPath().parent_path());
  session.store.NewGroup(-1, u"Group");
  const auto document = ReadWholeFile(session.store.DocumentPath());
  FUZZ_CHECK(document.has_value() && session.store.Groups().size() == 1);
  return *document;
}

}  // namespace
}  // namespace mousecfg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  if (size == 0) return 0;
  const fs::path root = fuzz::Scratch() / "macro_import";
  static const std::string base = BaseDocument(ProgramFolder(fuzz::Scratch() / "macro_import_base"));
  fs::remove_all(root);
  const ProgramFolder folder(root);
  Session session(folder);
  fuzz::WriteBytes(session.store.DocumentPath(), base);
  session.store.LoadConfig();
  const std::vector<MacroGroup> before = session.store.Groups();
  FUZZ_CHECK(before.size() == 1);

  const bool dat = (data[0] & 1) != 0;
  const int position = ((data[0] >> 1) & 3) - 1;
  const fs::path file = root / (dat ? "Imported.dat" : "Imported.Macro.Config");
  fuzz::WriteBytes(file, fuzz::AsText(data + 1, size - 1));
  session.dialogs.answers.push_back(FileDialogResult{file, dat ? 1 : 0});
  const bool imported = session.store.ImportGroup(position, nullptr);

  Session disk(folder);
  disk.store.LoadConfig();
  FUZZ_CHECK(disk.store.Groups() == session.store.Groups());
  FUZZ_CHECK(session.store.Groups().size() == before.size() + (imported ? 1 : 0));
  if (!imported) FUZZ_CHECK(session.store.Groups() == before);
  return 0;
}
