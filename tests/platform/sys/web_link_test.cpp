#include "platform/sys/web_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mousecfg {
namespace {

TEST(WebLinkTest, OnlyHttpAndHttpsAddressesReachXdgOpenAsOneWord) {
  const std::pair<std::string_view, bool> cases[] = {
      {"https://example.org/mousecfg", true},
      {"HTTP://example.org", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"https://example.org/a b", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"-https://x", false},
  };
  for (const auto& [address, opened] : cases) {
    std::vector<std::vector<std::string>> started;
    const bool result = OpenWebLink(address, [&](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return true;
    });
    EXPECT_EQ(result, opened) << address;
    if (opened) {
      ASSERT_EQ(started.size(), 1u);
      EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", std::string(address)}));
    } else {
      EXPECT_TRUE(started.empty()) << address;
    }
  }
}

TEST(WebLinkTest, AFailedStartIsReported) {
  EXPECT_FALSE(OpenWebLink("https://example.org", [](const std::vector<std::string>&) { return false; }));
}

}  // namespace
}  // namespace mousecfg
