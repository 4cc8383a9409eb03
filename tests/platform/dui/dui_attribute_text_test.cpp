// Skin attribute values read as the C runtime reads numbers: odd spellings give what they always
// gave.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dui/attribute_text.h"

namespace mousecfg {
namespace {

// Each case's expected value is computed the way the C runtime reads it: surrounding spaces and
// one leading # are removed, then strtoul reads base 16. Signed, tab-led, overlong or garbage
// texts must therefore give exactly what strtoul gives.
TEST(AttributeTextTest, ColoursReadAsHexadecimalTextAlwaysRead) {
  const char* const cases[] = {"#FF112233",
                               "FF112233",
                               "0xFF112233",
                               "  #80ffffff  ",
                               "#FFFFFF",
                               "#0x1A",
                               "-1",
                               "+7f",
                               "\t12",
                               "0x",
                               "0xg",
                               "#",
                               "",
                               "zz",
                               "12zz",
                               "# 12",
                               "-0x10",
                               "1234567890ABCDEF1",
                               "00000000000000000000FF"};
  for (const std::string text : cases) {
    std::string expected = text.substr(
        text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    // For an empty string, find_last_not_of gives npos and npos + 1 wraps to 0, so erase removes
    // nothing.
    expected.erase(expected.find_last_not_of(' ') + 1);
    if (!expected.empty() && expected[0] == '#') expected.erase(0, 1);
    EXPECT_EQ(ParseColorAttribute(text), static_cast<DWORD>(std::strtoul(expected.c_str(), nullptr, 16)))
        << '"' << text << '"';
  }
}

// Parts are comma separated and fill left, top, right and bottom in order. A missing or
// non-numeric part is 0, a fifth part is ignored, and 99999999999 is capped at INT32_MAX.
TEST(AttributeTextTest, NumberListsTakeMissingOrOddPartsAsZero) {
  const struct {
    const char* text;
    RECT rect;
  } cases[] = {
      {"1,2,3,4", {1, 2, 3, 4}},  {" 1, -2 ,3", {1, -2, 3, 0}}, {"", {0, 0, 0, 0}},
      {"a,,7,8,9", {0, 0, 7, 8}}, {"5", {5, 0, 0, 0}},          {"99999999999,1", {INT32_MAX, 1, 0, 0}},
      {"1,2,3,4,", {1, 2, 3, 4}}, {",,,4", {0, 0, 0, 4}},
  };
  for (const auto& c : cases) {
    const RECT rect = ParseRectAttribute(c.text);
    EXPECT_EQ(rect.left, c.rect.left) << c.text;
    EXPECT_EQ(rect.top, c.rect.top) << c.text;
    EXPECT_EQ(rect.right, c.rect.right) << c.text;
    EXPECT_EQ(rect.bottom, c.rect.bottom) << c.text;
  }
  const SIZE size = ParseSizeAttribute("990, 690");
  EXPECT_EQ(size.cx, 990);
  EXPECT_EQ(size.cy, 690);
}

TEST(AttributeTextTest, FlagsAreTrueOnlyForTheWordTrue) {
  EXPECT_TRUE(ParseBoolAttribute("true"));
  EXPECT_TRUE(ParseBoolAttribute("  TRUE "));
  EXPECT_TRUE(ParseBoolAttribute("True"));
  EXPECT_FALSE(ParseBoolAttribute("1"));
  EXPECT_FALSE(ParseBoolAttribute("\ttrue"));
  EXPECT_FALSE(ParseBoolAttribute("truer"));
  EXPECT_FALSE(ParseBoolAttribute(""));
}

}  // namespace
}  // namespace mousecfg
