// Faces and measures of drawn text.
#include "platform/render/text_engine.h"

#include <gtest/gtest.h>

#include "render_test_support.h"

namespace mousecfg {
namespace {

// Drawing starts before each test, and each test gets its own TextEngine.
class TextEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartDrawingOrFail(); }
  TextEngine text;
};

// FaceFileFor must pick a font file whose path holds the given substring. This covers a face named
// in Chinese, SimSun, a Chinese character asked of a Latin face, Thai and plain Latin.
TEST_F(TextEngineTest, EachTextFindsAFaceThatHasItsGlyphs) {
  struct Case {
    const char* name;
    const char* face;
    char32_t character;
    const char* fileHas;
  };
  const Case cases[] = {
      {"a Chinese face name", "微软雅黑", U'A', "wqy"},
      {"SimSun", "SimSun", U'A', "wqy"},
      {"Chinese text in a Latin face", "Tahoma", U'设', "wqy"},
      {"Thai text", "Tahoma", U'ก', "tlwg"},
      {"Latin text", "DejaVu Sans", U'A', "DejaVu"},
  };
  for (const Case& c : cases) {
    TFontInfo font;
    font.name = c.face;
    EXPECT_NE(text.FaceFileFor(font, c.character).find(c.fileHas), std::string::npos)
        << c.name << ": " << text.FaceFileFor(font, c.character);
  }
}

// Widths grow with more text and with a larger size, and a 24-point line is at least 24 high.
// Hebrew measures wider than zero, and empty text measures zero.
TEST_F(TextEngineTest, MeasuresGrowWithTextAndSize) {
  TFontInfo small;
  small.size = 12;
  TFontInfo large = small;
  large.size = 24;
  EXPECT_GT(text.TextWidth(small, "Hello"), text.TextWidth(small, "Hel"));
  EXPECT_GT(text.TextWidth(large, "Hello"), text.TextWidth(small, "Hello"));
  EXPECT_GE(text.LineHeight(large), 24);
  EXPECT_GT(text.TextWidth(small, "שלום"), 0);
  EXPECT_EQ(text.TextWidth(small, ""), 0);
}

TEST_F(TextEngineTest, LongTextWrapsAndEllipsizes) {
  TFontInfo font;
  // Using the width of "one two" as the limit forces "one two three" to break right after "two".
  const int width = text.TextWidth(font, "one two");
  EXPECT_EQ(text.WrapLines(font, "one two three", width), (std::vector<std::string>{"one two", "three"}));
  const std::string cut = text.Ellipsize(font, "a rather long caption", width);
  EXPECT_TRUE(cut.ends_with("...")) << cut;
  // The cut text, dots included, must fit the limit.
  EXPECT_LE(text.TextWidth(font, cut), width);
}

}  // namespace
}  // namespace mousecfg
