#pragma once
// A macro store on a temporary program folder, with scripted dialogs and a predictable random
// source. Tests that read or write the document's JSON use macro_document_support.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"
#include "platform/time/clock.h"
#include "support/temp_dir.h"

namespace mousecfg::test {

// Bytes 0, 1, 2, ... so every GUID differs and tests can tell them apart.
class CountingRandom final : public RandomSource {
 public:
  bool Fill(std::span<uint8_t> out) override {
    if (fail) return false;
    for (auto& b : out) b = next++;
    return true;
  }
  uint8_t next = 0;
  bool fail = false;
};

class TempProgramFolder {
 public:
  TempProgramFolder() {
    fs::create_directories(Root() / "res/MacroVanta/MacroData");
    fs::create_directories(Root() / "res/MacroVanta/MacroDataReset");
  }
  const fs::path& Root() const { return dir_.path(); }
  fs::path Document() const { return Root() / "res/MacroVanta/MacroData/macroConfig.json"; }
  fs::path Backup() const { return Root() / "res/MacroVanta/MacroData/macroConfig.json.bak"; }
  fs::path Factory() const { return Root() / "res/MacroVanta/MacroDataReset/macroConfigReset.json"; }

 private:
  TempDir dir_;
};

struct StoreHarness {
  TempProgramFolder folder;
  FakeFileDialogs dialogs;
  FakeMessageBoxes boxes;
  CountingRandom random;
  ManualClock clock;  // the recorder's time of day
  MacroStore store{ProgramFolder(folder.Root()), dialogs, boxes, random, clock};

  StoreHarness() {
    store.SetTexts({"Error", "Import failed", "OK", "Cancel"});
    store.SetLanguageIndex(1);
  }
};

inline std::string FixturePath(const std::string& name) {
  return std::string(MOUSECFG_TEST_FIXTURES) + "/macro/" + name;
}

}  // namespace mousecfg::test
