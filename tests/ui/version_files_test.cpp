// The version files: what is read of a file that breaks off, and the version line's format.
#include "ui/version/version_files.h"

#include <gtest/gtest.h>

#include "ui/version/soft_version_texts.h"

namespace mousecfg {
namespace {

// Missing or non-text values leave 0 in both fields. A numeric address keeps the version read
// before it, while a numeric version also leaves the address unread although it is text.
TEST(VersionFilesTest, ReadingStopsAtTheFirstMissingOrNonTextValue) {
  struct Case {
    const char* text;
    const char* current;
    const char* address;
  };
  const Case cases[] = {
      {R"({"LocalVersion": {"CurVersion": "1.2", "SeverCenterURL": "https://a/b"}})", "1.2", "https://a/b"},
      {R"({"LocalVersion": {"CurVersion": "1.2", "SeverCenterURL": 5}})", "1.2", "0"},
      {R"({"LocalVersion": {"CurVersion": 1.2, "SeverCenterURL": "https://a/b"}})", "0", "0"},
      {R"({"LocalVersion": {"SeverCenterURL": "https://a/b"}})", "0", "0"},
      {R"({"LocalVersion": "1.2"})", "0", "0"},
      {R"(["LocalVersion"])", "0", "0"},
      {"not json", "0", "0"},
  };
  for (const Case& c : cases) {
    VersionTexts texts;
    ReadLocalVersionText(c.text, texts);
    EXPECT_EQ(texts.currentVersion, c.current) << c.text;
    EXPECT_EQ(texts.serverAddress, c.address) << c.text;
  }
  VersionTexts texts;
  ReadServerVersionText(R"({"SeverVersion": {"MaxVersion": "2.0"}})", texts);
  // A null newest version does not overwrite the 2.0 read before.
  ReadServerVersionText(R"({"SeverVersion": {"MaxVersion": null}})", texts);
  EXPECT_EQ(texts.newestVersion, "2.0");
}

// A missing or numeric value of any of the three gives no info at all.
TEST(VersionFilesTest, VersionInfoNeedsAllThreeTexts) {
  const auto info =
      ReadVersionInfoText(R"({"product_name": "A", "version": "1", "update_url": "https://u/"})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->productName + "|" + info->version + "|" + info->updateUrl, "A|1|https://u/");
  EXPECT_FALSE(ReadVersionInfoText(R"({"product_name": "A", "version": "1"})"));
  EXPECT_FALSE(ReadVersionInfoText(R"({"product_name": "A", "version": 1, "update_url": "https://u/"})"));
}

TEST(VersionFilesTest, TheVersionLineFillsOnlyTwoPlaces) {
  EXPECT_EQ(FormatVersionLine("当前版本%s，最新版本：%s", "1.2", "1.3"), "当前版本1.2，最新版本：1.3");
  // Only the first two %s are filled; everything after them, other directives included, is copied
  // unchanged.
  EXPECT_EQ(FormatVersionLine("%s / %s / %s %n %d", "a", "b"), "a / b / %s %n %d");
  EXPECT_EQ(FormatVersionLine("no places", "a", "b"), "no places");
}

}  // namespace
}  // namespace mousecfg
