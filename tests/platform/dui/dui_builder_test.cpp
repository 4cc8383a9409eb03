// Building control trees from skins, including the untidy ones found in the wild.
#include <gtest/gtest.h>

#include "dui_test_support.h"
#include "platform/dui/attribute_text.h"
#include "platform/dui/button.h"
#include "platform/dui/layouts.h"
#include "platform/dui/option.h"

namespace mousecfg {
namespace {

using testing::BuiltSkin;
using testing::SkinFolder;

// Fixture skins live under the test fixtures folder given to the build.
const std::filesystem::path kSkins = std::filesystem::path(MOUSECFG_TEST_FIXTURES) / "dui" / "skins";

// Makes only the FriendList tag, as a vertical layout, and returns null for every other class
// name. With this callback wild.xml builds custom and its content; without it, FriendList is
// skipped.
class CreatesFriendList : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(std::string_view className) override {
    return className == "FriendList" ? new CVerticalLayoutUI : nullptr;
  }
};

// Lists the class names, not the control names, of a control's direct children in order.
std::vector<std::string> ChildNames(CControlUI* parent) {
  std::vector<std::string> names;
  for (int i = 0; i < parent->ChildCount(); ++i) names.push_back(parent->ChildAt(i)->GetClass().data());
  return names;
}

TEST(BuilderTest, AWildSkinBuildsWithIncludesDefaultsAndUnknownParts) {
  CPaintManagerUI::SetResourcePath(kSkins);
  CPaintManagerUI manager;
  // Create resolves wild.xml against the resource path set just before, and AttachDialog takes the
  // built root.
  manager.AttachDialog(CDialogBuilder().Create("wild.xml", nullptr, &manager));
  CControlUI* root = manager.FindControl("root");
  ASSERT_NE(root, nullptr);
  // The unknown FriendList is skipped with its content; the include is built twice; the missing
  // include is skipped.
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"LabelUI", "HorizontalLayoutUI", "HorizontalLayoutUI",
                                                        "ButtonUI", "ButtonUI"}));
  EXPECT_EQ(manager.FindControl("inside_custom"), nullptr);
  EXPECT_EQ(manager.FindControl("caption")->GetText(), "问题咨询(&Q)");
  auto* ok = dynamic_cast<CButtonUI*>(manager.FindControl("ok"));
  EXPECT_EQ(ok->GetText(), "second");   // the later duplicate wins
  EXPECT_EQ(ok->GetFixedHeight(), 30);  // from <Default>
  EXPECT_EQ(ok->GetTextColor(), 0xFF112233u);
  EXPECT_EQ(manager.FindControl("plain")->GetFixedHeight(), 12);  // own attribute over the default
  EXPECT_EQ(ParseImageSpec(ok->GetNormalImage()).source, (RECT{0, 0, 20, 10}));
  ASSERT_NE(manager.GetFont(3), nullptr);  // a font of the included file
  EXPECT_EQ(manager.GetFont(3)->size, 20);
  EXPECT_EQ(manager.GetInitSize(), (SIZE{320, 240}));
  EXPECT_EQ(manager.GetCaptionRect(), (RECT{0, 0, 0, 28}));
  EXPECT_EQ(manager.GetOptionGroup("rows").size(), 2u);
}

TEST(BuilderTest, TheWindowsCallbackMakesItsOwnTags) {
  CPaintManagerUI::SetResourcePath(kSkins);
  CPaintManagerUI manager;
  CreatesFriendList callback;
  manager.AttachDialog(CDialogBuilder().Create("wild.xml", &callback, &manager));
  ASSERT_NE(manager.FindControl("custom"), nullptr);
  EXPECT_EQ(manager.FindControl("inside_custom")->GetParent(), manager.FindControl("custom"));
}

struct BadSkin {
  const char* file;
  bool builds;
  const char* errorStart;
};

// Each case checks whether a root is built and whether GetLastError starts with the given text.
// rfind at position 0 tests for a prefix, and an empty prefix is matched by any message.
TEST(BuilderTest, UnreadableSkinsSayWhyAndFragmentsBuildNothing) {
  CPaintManagerUI::SetResourcePath(kSkins);
  const BadSkin cases[] = {
      {"broken.xml", false, "XML error"},
      {"absent.xml", false, "cannot read"},
      {"Sub", false, "cannot read"},  // a folder
      {"/dev/zero", false, "cannot read"},
      {"fragment.xml", false, ""},  // no controls, no error
      {"loop.xml", true, ""},       // an include cycle stops
  };
  for (const BadSkin& c : cases) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    // unique_ptr owns the root here because no AttachDialog takes it.
    std::unique_ptr<CControlUI> root(builder.Create(c.file, nullptr, &manager));
    EXPECT_EQ(root != nullptr, c.builds) << c.file;
    EXPECT_EQ(builder.GetLastError().rfind(c.errorStart, 0), 0u) << c.file << ": " << builder.GetLastError();
  }
}

// The file and the include differ from the names asked for only in case, and the include uses a
// backslash, so lookup must ignore case and accept that separator.
TEST(BuilderTest, SkinsAndIncludesNamedInAnotherCaseAreFound) {
  SkinFolder skins;
  skins.Write("Rows/Row.xml", R"(<Window><Label name="row"/></Window>)");
  skins.Write(
      "Main.xml",
      R"(<Window><VerticalLayout name="root"><Include source="rows\ROW.XML"/></VerticalLayout></Window>)");
  CPaintManagerUI manager;
  CDialogBuilder builder;
  manager.AttachDialog(builder.Create("MAIN.xml", nullptr, &manager));
  ASSERT_NE(manager.FindControl("root"), nullptr) << builder.GetLastError();
  EXPECT_NE(manager.FindControl("row"), nullptr);
  EXPECT_TRUE(builder.GetLastError().empty()) << builder.GetLastError();
}

// count=2147483647 asks for INT32_MAX copies of a row of three controls. The build is expected to
// stop near its 10000 control limit, leaving between 1000 and 10000 rows and an error that names
// the limit.
TEST(BuilderTest, AnIncludeRepeatedBeyondReasonStopsAtTheControlLimit) {
  SkinFolder skins;
  skins.Write("row.xml",
              R"(<Window><HorizontalLayout><Option group="rows"/><Label/></HorizontalLayout></Window>)");
  const std::string skin =
      R"(<Window><VerticalLayout name="root"><Include source="row.xml" count="2147483647"/></VerticalLayout></Window>)";
  skins.Write("many.xml", skin);
  CPaintManagerUI manager;
  CDialogBuilder builder;
  manager.AttachDialog(builder.CreateFromString(skin, nullptr, &manager));
  const int rows = manager.FindControl("root")->ChildCount();
  EXPECT_GT(rows, 1000);
  EXPECT_LT(rows, 10000);
  EXPECT_EQ(builder.GetLastError().rfind("the skin builds more than 10000 controls", 0), 0u)
      << builder.GetLastError();
  // ReParse of the same skin from file still succeeds after the control limit was hit.
  EXPECT_TRUE(CDialogBuilder().ReParse("many.xml", &manager));
}

TEST(BuilderTest, ReParseAppliesASkinAgainWithoutNewControls) {
  SkinFolder skins;
  skins.Write("a.xml",
              R"(<Window><VerticalLayout name="root"><Button name="b" text="one" normalimage="a/n.png"/>
      <HorizontalLayout><Label text="unnamed"/></HorizontalLayout></VerticalLayout></Window>)");
  skins.Write("b.xml",
              R"(<Window><Default name="Label" value="textcolor=&quot;#FF010203&quot;"/>
      <VerticalLayout name="root"><Button name="b" text="two" normalimage="b/n.png"/>
      <HorizontalLayout><Label text="renamed"/><Label name="extra"/></HorizontalLayout>
      <Button name="new"/></VerticalLayout></Window>)");
  CPaintManagerUI manager;
  manager.AttachDialog(CDialogBuilder().Create("a.xml", nullptr, &manager));
  // ReParse applies the new skin to the tree already built. It updates controls found by name, or
  // by place for unnamed ones, and adds none, so extra and new stay absent and row keeps one
  // child.
  ASSERT_TRUE(CDialogBuilder().ReParse("b.xml", &manager));
  auto* b = dynamic_cast<CButtonUI*>(manager.FindControl("b"));
  EXPECT_EQ(b->GetText(), "two");
  EXPECT_EQ(b->GetNormalImage(), "b/n.png");
  CControlUI* row = manager.FindControl("root")->ChildAt(1);
  EXPECT_EQ(row->ChildAt(0)->GetText(), "renamed");
  EXPECT_EQ(row->ChildCount(), 1);
  EXPECT_EQ(manager.FindControl("new"), nullptr);
  // The skin's default lists are taken again too, for controls built later.
  const ResolvedAttributeList* labelDefaults = manager.DefaultAttributes("Label");
  ASSERT_NE(labelDefaults, nullptr);
  ASSERT_EQ(labelDefaults->size(), 1u);
  // The stored value has its entities resolved, so the quotes around the colour are gone.
  EXPECT_EQ(labelDefaults->front().second.View(), "#FF010203");
  EXPECT_FALSE(CDialogBuilder().ReParse("absent.xml", &manager));
}

TEST(BuilderTest, StateImagesAreKeptWhateverTheAttributeCase) {
  struct Case {
    const char* control;
    const char* attribute;  // as page layout descriptions write them
    const char* slot;
  };
  // Selectedimage starts with a capital, yet the option must still file it under selectedimage.
  // Reading a slot must give back the image text exactly as it was set.
  const Case cases[] = {
      {"button", "normalimage", "normalimage"}, {"option", "Selectedimage", "selectedimage"},
      {"combo", "normalimage", "normalimage"},  {"combo", "pushedimage", "pushedimage"},
      {"label", "bkimage", "bkimage"},
  };
  BuiltSkin skin(R"(<Window size="300,200"><VerticalLayout><Button name="button"/><Option name="option"/>
      <Combo name="combo"/><Label name="label"/></VerticalLayout></Window>)");
  for (const Case& c : cases) {
    const std::string image = std::string("file='page.png' source='10,20,40,60' ") + c.attribute;
    skin.Find(c.control)->SetAttribute(c.attribute, image);
    EXPECT_EQ(skin.Find(c.control)->GetImage(c.slot), image) << c.control << " " << c.attribute;
  }
}

// Past the handful of images a control keeps in itself, the rest still find their slots, and a
// slot set again keeps one image.
TEST(BuilderTest, AButtonKeepsEveryStateImageItIsGiven) {
  // hotimage is set again after building, so a second set must replace that slot's text rather
  // than add a slot, leaving GetImages with one entry per slot.
  const std::vector<std::string> slots = {"normalimage",  "hotimage",        "pushedimage",
                                          "focusedimage", "disabledimage",   "hotforeimage",
                                          "bkimage",      "pushedforeimage", "foreimage"};
  std::string attributes;
  for (const std::string& slot : slots) attributes += " " + slot + "=\"" + slot + ".png\"";
  BuiltSkin skin("<Window><VerticalLayout><Button name=\"b\"" + attributes + "/></VerticalLayout></Window>");
  CControlUI* button = skin.Find("b");
  ASSERT_NE(button, nullptr);
  button->SetAttribute("hotimage", "again.png");
  for (const std::string& slot : slots)
    EXPECT_EQ(button->GetImage(slot), slot == "hotimage" ? "again.png" : slot + ".png") << slot;
  EXPECT_EQ(button->GetImages().size(), slots.size());
}

// Every option takes the default list's state images without a copy of its own; an option's own
// image or colour replaces the default one, and a default given in another case still applies.
TEST(BuilderTest, DefaultImagesAreSharedAndAnElementsOwnValuesReplaceThem) {
  // HotImage in the default list and TextColor on the own option use other cases, so both defaults
  // and own attributes must be matched without regard to case.
  BuiltSkin skin(R"(<Window size="300,200">
      <Default name="Option" value="HotImage=&quot;file='hover.png' corner='6,6,6,6'&quot; textcolor=&quot;#FF010203&quot; height=&quot;30&quot;"/>
      <VerticalLayout><Option name="a"/><Option name="b"/>
      <Option name="own" hotimage="mine.png" TextColor="#FF0A0B0C" height="20"/>
      <Option name="escaped" hotimage="file=&apos;x.png&apos; corner=&quot;1&quot;"/></VerticalLayout></Window>)");
  auto* a = skin.Find<COptionUI>("a");
  auto* b = skin.Find<COptionUI>("b");
  auto* own = skin.Find<COptionUI>("own");
  ASSERT_TRUE(a && b && own);
  EXPECT_EQ(a->GetHotImage(), "file='hover.png' corner='6,6,6,6'");
  EXPECT_EQ(a->GetHotImage().data(), b->GetHotImage().data());  // one text, shared
  EXPECT_EQ(a->GetTextColor(), 0xFF010203u);
  EXPECT_EQ(a->GetFixedHeight(), 30);
  EXPECT_EQ(own->GetHotImage(), "mine.png");
  EXPECT_EQ(own->GetTextColor(), 0xFF0A0B0Cu);
  EXPECT_EQ(own->GetFixedHeight(), 20);
  EXPECT_EQ(own->GetImages().size(), 1u);  // the replaced default left no slot behind
  // Own images are read once the skin's text is gone from the builder, entities resolved.
  EXPECT_EQ(skin.Find<COptionUI>("escaped")->GetHotImage(), "file='x.png' corner=\"1\"");

  // A control's copy stays when the skin's default list is replaced.
  skin.manager.AddDefaultAttributeList("Option", "hotimage=\"other.png\"");
  // Replacing the default list after building leaves a's hot image as it was; built controls do
  // not read the list again.
  EXPECT_EQ(a->GetHotImage(), "file='hover.png' corner='6,6,6,6'");
}

struct ReParseCase {
  const char* what;
  const char*
      content;  // inside <VerticalLayout name="root">; %s is "one" in the first skin, "two" in the second
  std::vector<std::string> textsAfter;  // of root's children
};

TEST(BuilderTest, ReParseFindsUnnamedControlsAtTheirPlaceAfterIncludesAndSkippedTags) {
  // Each case puts something before the unnamed label whose child count differs from its tag
  // count. An include adds its part, count 2 adds two, an unknown tag adds none, and a tag the
  // callback makes adds one. The label must still be matched and read two after ReParse.
  const ReParseCase cases[] = {
      {"after an included part", R"(<Include source="part_%s.xml"/><Label text="%s"/>)", {"part two", "two"}},
      {"after a part included twice",
       R"(<Include source="part_%s.xml" count="2"/><Label text="%s"/>)",
       {"part two", "part two", "two"}},
      {"after a tag nobody makes", R"(<Gadget><Label text="x"/></Gadget><Label text="%s"/>)", {"two"}},
      {"after a tag the window makes", R"(<FriendList/><Label text="%s"/>)", {"", "two"}},
  };
  for (const ReParseCase& c : cases) {
    SkinFolder skins;
    for (const std::string which : {"one", "two"}) {
      std::string content = c.content;
      // Replaces every %s with the skin's word; searching again from the start ends because the
      // word contains no %s.
      for (size_t at; (at = content.find("%s")) != std::string::npos;) content.replace(at, 2, which);
      // Both part files are written for both words, so whichever skin is built finds its part, and
      // the included button reads part two after ReParse.
      skins.Write("part_" + which + ".xml", "<Window><Button text=\"part " + which + "\"/></Window>");
      skins.Write(which + ".xml",
                  "<Window><VerticalLayout name=\"root\">" + content + "</VerticalLayout></Window>");
    }
    CPaintManagerUI manager;
    CreatesFriendList callback;
    // The same callback is passed to Create and ReParse so FriendList is built in both passes.
    manager.AttachDialog(CDialogBuilder().Create("one.xml", &callback, &manager));
    ASSERT_TRUE(CDialogBuilder().ReParse("two.xml", &manager, &callback)) << c.what;
    CControlUI* root = manager.FindControl("root");
    std::vector<std::string> texts;
    for (int i = 0; i < root->ChildCount(); ++i) texts.push_back(root->ChildAt(i)->GetText());
    EXPECT_EQ(texts, c.textsAfter) << c.what;
  }
}

struct ImageCase {
  const char* text;
  std::string file;
  RECT source;
  RECT dest;
  DWORD mask;
};

TEST(BuilderTest, ImageStringsAreParsed) {
  // An image text is either a bare file name or quoted key='value' pairs. res fills the file
  // field, keys with no field here such as corner and unknown are ignored, and rectangles and mask
  // that are not given stay zero.
  const ImageCase cases[] = {
      {"plain.png", "plain.png", {}, {}, 0},
      {"file='a.png' source='1,2,3,4' dest='5,6,7,8' mask='#FFFF00FF'",
       "a.png",
       {1, 2, 3, 4},
       {5, 6, 7, 8},
       0xFFFF00FF},
      {"res='115' restype='png'", "115", {}, {}, 0},
      {"file='page.png' source='10,20,40,60' corner='2,2,2,2' unknown='x'",
       "page.png",
       {10, 20, 40, 60},
       {},
       0},
  };
  for (const ImageCase& c : cases) {
    const ImageSpec image = ParseImageSpec(c.text);
    EXPECT_EQ(image.file, c.file) << c.text;
    EXPECT_EQ(image.source, c.source) << c.text;
    EXPECT_EQ(image.dest, c.dest) << c.text;
    EXPECT_EQ(image.mask, c.mask) << c.text;
  }
}

// A second skin built into the same manager must not replace font 0, even though it declares font
// 0 again with default set. A font without an id is added as font 1.
TEST(BuilderTest, ASkinBuiltIntoTheWindowKeepsTheFontsTheWindowHas) {
  CPaintManagerUI manager;
  manager.AttachDialog(CDialogBuilder().CreateFromString(
      R"(<Window><Font id="0" name="Skin Face" size="13" default="true"/><VerticalLayout/></Window>)",
      nullptr, &manager));
  // Renaming the stored font shows whether the second build overwrites it.
  manager.GetFontInfo(0)->name = "Program Face";
  CControlUI* row = CDialogBuilder().CreateFromString(
      R"(<Window><Font id="0" name="Skin Face" size="13" default="true"/><Font name="New"/><Label/></Window>)",
      nullptr, &manager);
  // The second root is never attached, so the test deletes it; only its fonts stay in the manager.
  delete row;
  EXPECT_EQ(manager.GetFont(0)->name, "Program Face");
  ASSERT_NE(manager.GetFont(1), nullptr) << "a new font is added";
  EXPECT_EQ(manager.GetFont(1)->name, "New");
}

}  // namespace
}  // namespace mousecfg
