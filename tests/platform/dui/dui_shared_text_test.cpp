// Texts that copies and parts share.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/dui/shared_text.h"

namespace mousecfg {
namespace {

TEST(SharedTextTest, APartSharesTheBytesOfTheWholeAndOutlivesIt) {
  const std::string list = "normalimage=\"a.png\" hotimage=\"b.png\"" + std::string(40, ' ');
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "bytes taken from a string" : "bytes copied");
    std::optional<SharedText> whole(taken ? SharedText::Taking(std::string(list)) : SharedText(list));
    const std::string_view a = whole->View().substr(13, 5);
    SharedText part = whole->Share(a);
    EXPECT_EQ(part.View(), "a.png");
    EXPECT_EQ(part.View().data(), a.data());  // no copy
    SharedText partOfPart = part.Share(part.View().substr(2));
    EXPECT_EQ(partOfPart.View().data(), a.data() + 2);

    whole.reset();  // the parts keep the bytes alive
    EXPECT_EQ(part.View(), "a.png");
    EXPECT_EQ(partOfPart.View(), "png");
  }
}

TEST(SharedTextTest, ATextFromElsewhereIsCopiedAndAnEmptyOneHoldsNothing) {
  const SharedText whole("abcdef");
  const std::string elsewhere = "cd";
  const SharedText copy = whole.Share(elsewhere);
  EXPECT_EQ(copy.View(), "cd");
  EXPECT_NE(copy.View().data(), elsewhere.data());
  EXPECT_FALSE(whole.Holds(elsewhere));
  // A view that starts inside but runs past the end is not a part either.
  EXPECT_FALSE(whole.Holds(std::string_view(whole.View().data() + 4, 4)));
  EXPECT_TRUE(whole.Share(whole.View().substr(2, 0)).Empty());
  EXPECT_TRUE(SharedText("").Empty());
  EXPECT_FALSE(SharedText().Holds("x"));
}

}  // namespace
}  // namespace mousecfg
