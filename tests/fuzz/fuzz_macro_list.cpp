// The built-in macro lists (ShortCutMac.json, OtherKeyMac.json): any file is read.
#include "fuzz_support.h"
#include "macro/document/macro_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const fs::path file = fuzz::Scratch() / "ShortCutMac.json";
  fuzz::WriteBytes(file, fuzz::AsText(data, size));
  LoadMacroList(file);
  return 0;
}
