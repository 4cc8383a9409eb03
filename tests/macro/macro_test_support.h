#pragma once
// A macro store on a temporary program folder, with scripted dialogs and a predictable random
// source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "macro/store/macro_store.h"
#include "platform/dialogs/fake_dialogs.h"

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
    std::string pattern = (fs::temp_directory_path() / "mousecfg-macro-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "res/MacroVanta/MacroData");
    fs::create_directories(root_ / "res/MacroVanta/MacroDataReset");
  }
  ~TempProgramFolder() {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  const fs::path& Root() const { return root_; }
  fs::path Document() const { return root_ / "res/MacroVanta/MacroData/macroConfig.json"; }
  fs::path Backup() const { return root_ / "res/MacroVanta/MacroData/macroConfig.json.bak"; }
  fs::path Factory() const { return root_ / "res/MacroVanta/MacroDataReset/macroConfigReset.json"; }

 private:
  fs::path root_;
};

struct StoreHarness {
  TempProgramFolder folder;
  FakeFileDialogs dialogs;
  FakeMessageBoxes boxes;
  CountingRandom random;
  MacroStore store{ProgramFolder(folder.Root()), dialogs, boxes, random};

  StoreHarness() {
    store.SetTexts({"Error", "Import failed", "OK", "Cancel"});
    store.SetLanguageIndex(1);
  }
  Json SavedDocument() const { return Json::parse(ReadWholeFile(folder.Document()).value()); }
  void WriteDocument(const Json& document) const {
    ASSERT_TRUE(AtomicWriteFile(folder.Document(), DumpJson(document)));
  }
};

inline std::string FixturePath(const std::string& name) {
  return std::string(MOUSECFG_TEST_FIXTURES) + "/macro/" + name;
}

// A macro object in the document form with the given steps (code, state, delay).
inline Json MacroJson(const std::string& guid, const std::u16string& name,
                      std::initializer_list<MacroStepValues> steps) {
  MacroItem macro{guid, name, {}, 0, {}};
  for (const auto& step : steps) InsertRecordStep(macro.body, macro.body.num, step);
  return MacroObjectJson(macro);
}

}  // namespace mousecfg::test
