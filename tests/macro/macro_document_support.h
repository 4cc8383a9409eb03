#pragma once
// The macro store harness with the document's JSON at hand: the saved document, a document
// written in place before the store loads it, and macro objects in the document form.
#include "macro/document/macro_json.h"
#include "macro_test_support.h"

namespace mousecfg::test {

struct DocumentHarness : StoreHarness {
  Json SavedDocument() const { return Json::parse(ReadWholeFile(folder.Document()).value()); }
  void WriteDocument(const Json& document) const {
    ASSERT_TRUE(AtomicWriteFile(folder.Document(), DumpJson(document)));
  }
};

// A macro object in the document form with the given steps (code, state, delay).
inline Json MacroJson(const std::string& guid, const std::u16string& name,
                      std::initializer_list<MacroStepValues> steps) {
  MacroItem macro{guid, name, {}, 0, {}};
  for (const auto& step : steps) InsertRecordStep(macro.body, macro.body.num, step);
  return MacroObjectJson(macro);
}

}  // namespace mousecfg::test
