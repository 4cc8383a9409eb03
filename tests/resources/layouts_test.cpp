// The page layout descriptions of both skins: each reads with the program's reader, names a
// container and controls the skin has, keeps every rectangle inside its container and names page
// images that exist.
#include <gtest/gtest.h>

#include <string>

#include "config/files/json_file.h"
#include "platform/fs/fs.h"
#include "resources/built_skin.h"
#include "ui/layout/container_info.h"

namespace mousecfg {
namespace {

using testing::BuiltSkin;
using testing::kSkinFolders;

struct LayoutCase {
  const char* file;           // under the skin folder
  const char* containerSkin;  // the skin file holding the container
  const char* controlsSkin;   // the skin file holding the described controls
};

const LayoutCase kLayouts[] = {
    {"Home/Home.json", "MainWnd.xml", "MainWnd.xml"},
    {"MacroVanta/Macro.json", "MainWnd.xml", "tab_mac.xml"},
    {"MouseVanta/MouseKeySel.json", "MainWnd.xml", "PopMouseKeySel.xml"},
    {"MouseVanta/MouseA/Position/mousekey.json", "MainWnd.xml", "MainWnd.xml"},
    {"MouseVanta/MouseA/Position/mousekey2.json", "MainWnd.xml", "MainWnd.xml"},
    {"MouseVanta/MouseA/Position/mouseadv.json", "MainWnd.xml", "MainWnd.xml"},
    {"MouseVanta/MouseA/Position/mouselight.json", "MainWnd.xml", "MainWnd.xml"},
    {"MouseVanta/MouseA/Position/mousemain.json", "MainWnd.xml", "MainWnd.xml"},
};

TEST(LayoutsTest, EveryDescriptionFitsItsSkin) {
  for (const char* folder : kSkinFolders) {
    for (const LayoutCase& c : kLayouts) {
      SCOPED_TRACE(std::string(folder) + "/" + c.file);
      const fs::path skinFolder = fs::path(MOUSECFG_SOURCE_RES) / folder;
      const std::optional<std::string> text = ReadWholeFile(skinFolder / c.file);
      ASSERT_TRUE(text.has_value());
      const std::optional<Json> document = ParseJsonText(*text, c.file);
      ASSERT_TRUE(document.has_value());
      CContainerInfo description;
      description.Load(*document);

      const Json& container = (*document)["Containerinfo"];
      BuiltSkin containerSkin(folder, c.containerSkin);
      ASSERT_TRUE(containerSkin.Built()) << containerSkin.Error();
      containerSkin.Manager().EnsureLayout();
      CControlUI* page = containerSkin.Manager().FindControl(container["containname"].get<std::string>());
      ASSERT_NE(page, nullptr) << container["containname"];
      const RECT area = page->GetPos();
      for (const char* image : {"normalimage", "overimage", "downimage"}) {
        const std::string file = container[image].get<std::string>();
        if (!file.empty()) EXPECT_TRUE(fs::is_regular_file(skinFolder / file)) << image << " " << file;
      }

      BuiltSkin controlsSkin(folder, c.controlsSkin);
      ASSERT_TRUE(controlsSkin.Built()) << controlsSkin.Error();
      for (const auto& applier : description.GetAppliers()) {
        EXPECT_NE(controlsSkin.Manager().FindControl(applier->GetName()), nullptr) << applier->GetName();
        if (!applier->GetPosFlag().empty()) continue;
        const RECT& r = applier->GetRect();
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
                    r.right <= area.right - area.left && r.bottom <= area.bottom - area.top)
            << applier->GetName() << " at " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
      }
    }
  }
}

}  // namespace
}  // namespace mousecfg
