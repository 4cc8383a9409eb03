// The settings window's links: every control of setting.xml whose name holds "link_" opens the
// address of the same name in the shipped res/Set.ini, and that address is an https one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings/set_ini.h"
#include "platform/ini/ini.h"
#include "platform/sys/web_link.h"
#include "resources/built_skin.h"

namespace mousecfg {
namespace {

using testing::BuiltSkin;
using testing::kSkinFolders;

void CollectLinks(CControlUI* control, std::vector<std::string>& names) {
  if (control->GetName().find(set_ini::kLinkKeyMarker) != std::string_view::npos)
    names.emplace_back(control->GetName());
  for (int i = 0; i < control->ChildCount(); ++i) CollectLinks(control->ChildAt(i), names);
}

TEST(SettingLinksTest, EveryLinkControlOpensAnHttpsAddressOfTheShippedSettings) {
  const fs::path setIni = fs::path(MOUSECFG_SOURCE_RES) / "Set.ini";
  for (const char* folder : kSkinFolders) {
    SCOPED_TRACE(folder);
    BuiltSkin skin(folder, "setting.xml");
    ASSERT_TRUE(skin.Built()) << skin.Error();
    std::vector<std::string> links;
    CollectLinks(skin.Root(), links);
    EXPECT_FALSE(links.empty());
    for (const std::string& link : links) {
      const std::string address = IniReadString(setIni, set_ini::kSet, link);
      EXPECT_TRUE(IsWebAddress(address) && address.rfind("https://", 0) == 0) << link << " = " << address;
    }
  }
}

}  // namespace
}  // namespace mousecfg
