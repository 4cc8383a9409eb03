// ".dat" macro files: the input is decoded as one record text and read as a whole file; every
// record keeps its step, lighting and auxiliary counts within its tables.
#include "fuzz_support.h"
#include "macro/exchange/dat_record.h"
#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"

namespace mousecfg {
namespace {

void CheckCounts(const MacroRecord& record) {
  FUZZ_CHECK(record.num <= MaxMacroSteps);
  FUZZ_CHECK(record.numLed <= kLedStepEntries);
  FUZZ_CHECK(record.numAux <= kAuxStepEntries);
}

}  // namespace
}  // namespace mousecfg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const std::string_view text = fuzz::AsText(data, size);
  CheckCounts(DecodeDatRecord(text, [](uint8_t virtualKey) { return virtualKey; }));

  const fs::path file = fuzz::Scratch() / "Imported.dat";
  fuzz::WriteBytes(file, text);
  FakeFileDialogs dialogs;
  FakeMessageBoxes messages;
  fuzz::CountingRandom random;
  MacroStore store(ProgramFolder(fuzz::Scratch().path()), dialogs, messages, random);
  store.ParseDatFile(file);
  for (const MacroRecord& record : store.ImportedRecords()) CheckCounts(record);
  return 0;
}
