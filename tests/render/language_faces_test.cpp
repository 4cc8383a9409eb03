// The face each language file names: fontconfig knows it by that family name, and with it every
// character of every text of the file is drawn by some face.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "platform/dui/utf32.h"
#include "platform/ini/ini.h"
#include "platform/render/text_engine.h"
#include "platform/text/text.h"
#include "render_test_support.h"

namespace mousecfg {
namespace {

std::vector<fs::path> LanguageFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(MOUSECFG_SOURCE_RES) / "Language"))
    if (entry.path().extension() == ".ini") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Whether fontconfig's best match for the family is a face of that family.
bool FamilyKnown(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool known = false;
  FcChar8* name = nullptr;
  for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    known = known || EqualsIgnoreCase(reinterpret_cast<const char*>(name), family);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return known;
}

class LanguageFacesTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartDrawingOrFail(); }
  TextEngine text;  // fontconfig is set up while it lives
};

TEST_F(LanguageFacesTest, EachFileNamesAFaceFontconfigKnows) {
  const std::vector<fs::path> files = LanguageFiles();
  EXPECT_EQ(files.size(), 29u);
  for (const fs::path& file : files) {
    const std::string face = IniReadString(file, "FontName", "FontName");
    EXPECT_TRUE(FamilyKnown(face)) << file.filename() << ": " << face;
  }
}

TEST_F(LanguageFacesTest, EveryCharacterOfEveryTextHasAFaceInItsFilesFont) {
  for (const fs::path& file : LanguageFiles()) {
    TFontInfo font;
    font.name = IniReadString(file, "FontName", "FontName");
    for (const std::string& section : IniSectionNames(file)) {
      for (const auto& [id, value] : IniReadSection(file, section)) {
        for (const char32_t c : Utf8ToUtf32(value)) {
          if (c == U' ') continue;
          EXPECT_FALSE(text.FaceFileFor(font, c).empty()) << file.filename() << " [" << section << "] " << id
                                                          << ": U+" << std::hex << static_cast<unsigned>(c);
        }
      }
    }
  }
}

}  // namespace
}  // namespace mousecfg
