// Attribute names resolve to the same control setting in any ASCII case, and nothing else does.
#include <gtest/gtest.h>

#include <string>

#include "platform/dui/attribute_names.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

// Every name a control of this library takes from a skin.
constexpr std::string_view kKnownNames[] = {
    "align",
    "autocalcwidth",
    "bindtabindex",
    "bindtablayoutname",
    "bkcolor",
    "bkcolor1",
    "bkimage",
    "bknormalimage",
    "bordercolor",
    "bordersize",
    "checkboxattr",
    "childalign",
    "childpadding",
    "childvalign",
    "disabledimage",
    "disabledtextcolor",
    "enabled",
    "endellipsis",
    "expanded",
    "float",
    "focusedimage",
    "folderattr",
    "font",
    "forecolor",
    "foreimage",
    "group",
    "height",
    "hor",
    "hotbkcolor",
    "hotforeimage",
    "hotimage",
    "hottextcolor",
    "hscrollbar",
    "hscrollbarstyle",
    "inset",
    "itemattr",
    "keyboard",
    "max",
    "maxchar",
    "maxheight",
    "maxwidth",
    "min",
    "minheight",
    "minwidth",
    "mouse",
    "mousechild",
    "name",
    "normalimage",
    "padding",
    "password",
    "pos",
    "pushedforeimage",
    "pushedimage",
    "pushedtextcolor",
    "railnormalimage",
    "readonly",
    "resourcetext",
    "scrollstepsize",
    "selected",
    "selectedbkcolor",
    "selectedforeimage",
    "selectedhotimage",
    "selectedid",
    "selectedimage",
    "selectedpushedimage",
    "selectedtextcolor",
    "tag",
    "text",
    "textcolor",
    "textpadding",
    "thumbcolor",
    "thumbhotimage",
    "thumbimage",
    "thumbnormalimage",
    "thumbpushedimage",
    "thumbsize",
    "tooltip",
    "userdata",
    "valign",
    "value",
    "virtualwnd",
    "visible",
    "visiblecheckbtn",
    "visiblefolderbtn",
    "vscrollbar",
    "vscrollbarstyle",
    "width",
    "wordbreak",
};

// Raises only ASCII a to z, so the test does not depend on locale case rules.
std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Every other letter upper case: "bKcOlOr".
std::string Mixed(std::string_view text) {
  std::string out(text);
  // Starting at index 1 keeps the first letter lower case, so for names of two letters or more the
  // result differs from both the all-lower and the all-upper form.
  for (size_t i = 1; i < out.size(); i += 2)
    if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  return out;
}

TEST(AttributeNames, EveryKnownNameResolvesToItselfInAnyCase) {
  for (std::string_view name : kKnownNames) {
    // Each known name must give an id other than Unknown, come back unchanged in lower case
    // through AttributeName, and give the same id in upper and in mixed case.
    const Attr id = AttributeIdOf(name);
    ASSERT_NE(id, Attr::Unknown) << name;
    EXPECT_EQ(AttributeName(id), name);
    EXPECT_EQ(AttributeIdOf(AsciiUpper(name)), id) << name;
    EXPECT_EQ(AttributeIdOf(Mixed(name)), id) << name;
  }
}

TEST(AttributeNames, DistinctNamesHaveDistinctIds) {
  for (std::string_view a : kKnownNames) {
    // Comparing every ordered pair of distinct names checks that no two known names share an id.
    for (std::string_view b : kKnownNames) {
      if (a != b) {
        EXPECT_NE(AttributeIdOf(a), AttributeIdOf(b)) << a << " " << b;
      }
    }
  }
}

TEST(AttributeNames, NamesNoControlKnowsAreUnknown) {
  // Each near miss differs from a known name by a missing or extra character, a space, a
  // separator, a suffix, an embedded NUL or a byte past ASCII, so the lookup must match whole
  // names, with case the only freedom. The NUL entry is built with an explicit length so the NUL
  // stays in the string.
  const std::string nearMisses[] = {"",
                                    "po",
                                    "posx",
                                    " pos",
                                    "pos ",
                                    "bk-color",
                                    "bkcolor2",
                                    "textcolour",
                                    "\xC3\x89tat",
                                    "normal image",
                                    std::string("pos\0", 4),
                                    "selected_image",
                                    "p\xCFs",  // a byte past ASCII whose low bits spell 'O'
                                    "selectedpushedimage" + std::string(6, 'x')};
  // The last near miss is the longest known name plus six characters, so a lookup that compared
  // only a prefix would match it. AttributeName gives empty text for Unknown.
  for (const std::string& name : nearMisses) EXPECT_EQ(AttributeIdOf(name), Attr::Unknown) << name;
  EXPECT_EQ(AttributeName(Attr::Unknown), "");
}

}  // namespace
}  // namespace mousecfg
