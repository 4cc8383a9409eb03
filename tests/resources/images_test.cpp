// Every image a shipped skin names exists: names are looked up under the skin folder, names
// starting with "./" under the program folder (the folder above res/).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/fs/fs.h"
#include "resources/built_skin.h"

namespace mousecfg {
namespace {

using testing::kSkinFolders;

TEST(SkinImagesTest, EveryImageASkinNamesExists) {
  const fs::path res(MOUSECFG_SOURCE_RES);
  const std::regex imageName(R"(([A-Za-z0-9_./-]+\.(png|gif|jpg)))", std::regex::icase);
  for (const char* folder : kSkinFolders) {
    int named = 0;
    for (const auto& entry : fs::directory_iterator(res / folder)) {
      if (entry.path().extension() != ".xml") continue;
      const std::string text = ReadWholeFile(entry.path()).value_or("");
      for (std::sregex_iterator it(text.begin(), text.end(), imageName), end; it != end; ++it) {
        const std::string name = (*it)[1];
        const fs::path file =
            name.rfind("./", 0) == 0 ? res.parent_path() / name.substr(2) : res / folder / name;
        EXPECT_TRUE(fs::is_regular_file(file)) << entry.path().filename() << " names " << name;
        ++named;
      }
    }
    EXPECT_GT(named, 0) << folder << " names no image at all";
  }
}

}  // namespace
}  // namespace mousecfg
