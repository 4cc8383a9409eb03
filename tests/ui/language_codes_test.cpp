/*
 * Tests the language helpers: codes and indexes map both ways, with "lan_en" for any id outside
 * the table, and a text lookup by id ignores case, with the first and last match found separately.
 */
#include "ui/language_codes.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

TEST(LanguageCodesTest, CodesAndIndexesMapBothWaysWithEnglishForAnythingElse) {
  // -7 is never a valid index, so each check can see whether a call wrote to index.
  int index = -7;
  EXPECT_TRUE(LanguageIndexFromCode("LAN_DE", index));
  EXPECT_EQ(index, 4);
  EXPECT_TRUE(LanguageIndexFromCode("lan_gr", index));
  EXPECT_EQ(index, 28);
  // A failed lookup leaves index as it was: after "lan_xx" and the empty code it still holds 28
  // from "lan_gr".
  EXPECT_FALSE(LanguageIndexFromCode("lan_xx", index));
  EXPECT_FALSE(LanguageIndexFromCode("", index));
  EXPECT_EQ(index, 28);

  // 29, -1 and 99 lie outside the table and all give "lan_en", just as id 1 does.
  const std::pair<int, std::string_view> ids[] = {{0, "lan_cn"},  {1, "lan_en"},  {4, "lan_de"},
                                                  {22, "lan_sl"}, {28, "lan_gr"}, {29, "lan_en"},
                                                  {-1, "lan_en"}, {99, "lan_en"}};
  for (const auto& [id, code] : ids) EXPECT_EQ(LanguageCodeFromId(id), code) << id;
  // Round trip over every entry: the code for id i must look up to index i again.
  for (int i = 0; i < static_cast<int>(kLanguageCodes.size()); ++i) {
    ASSERT_TRUE(LanguageIndexFromCode(LanguageCodeFromId(i), index));
    EXPECT_EQ(index, i);
  }
}

TEST(LanguageCodesTest, ControlsTakeTheFirstTextOfAnIdMessagesTheLast) {
  // "Tip" and "TIP" both match "tip", so the first and last lookups return different entries.
  const LanguageTexts texts = {{"Tip", "first"}, {"Other", "x"}, {"TIP", "last"}};
  ASSERT_NE(FirstLanguageText(texts, "tip"), nullptr);
  EXPECT_EQ(*FirstLanguageText(texts, "tip"), "first");
  EXPECT_EQ(*LastLanguageText(texts, "Tip"), "last");
  EXPECT_EQ(FirstLanguageText(texts, "missing"), nullptr);
  EXPECT_EQ(LastLanguageText({}, "Tip"), nullptr);
}

}  // namespace
}  // namespace mousecfg
