// The font list (res/Language/ExFont.json): any text reads without a crash, and what was read
// reads the same when it is written out as a list again.
#include <nlohmann/json.hpp>

#include "app/font_list.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const std::vector<FontListEntry> entries = ParseFontList(fuzz::AsText(data, size));
  nlohmann::json list = {{"Font", nlohmann::json::array()}};
  for (const FontListEntry& entry : entries)
    list["Font"].push_back({{"FontName", entry.name}, {"FontPath", entry.path}});
  const std::vector<FontListEntry> again = ParseFontList(list.dump());
  FUZZ_CHECK(again.size() == entries.size());
  for (size_t i = 0; i < entries.size() && i < again.size(); ++i)
    FUZZ_CHECK(again[i].name == entries[i].name && again[i].path == entries[i].path);
  return 0;
}
