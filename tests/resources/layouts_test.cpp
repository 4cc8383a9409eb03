// The page layout descriptions of both skins: each reads with the program's reader, names a
// container and controls the skin has, keeps every rectangle inside its container and names page
// images that exist.
#include "platform/dui/layouts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fs/fs.h"
#include "platform/fs/json_file.h"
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

// Shows every tab page on the way from the root to control, so that it is laid out.
void ShowPagesHolding(CControlUI& control) {
  for (CControlUI* child = &control; CControlUI* parent = child->GetParent(); child = parent)
    if (auto* tabs = dynamic_cast<CTabLayoutUI*>(parent)) tabs->SelectItem(child, false);
}

std::optional<Json> ReadLayout(const char* folder, const std::string& file) {
  const std::optional<std::string> text = ReadWholeFile(fs::path(MOUSECFG_SOURCE_RES) / folder / file);
  if (!text) return std::nullopt;
  return ParseJsonText(*text, file);
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

RECT Offset(RECT r, const RECT& origin) {
  return {r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top};
}

TEST(LayoutsTest, EveryDescriptionFitsItsSkin) {
  for (const char* folder : kSkinFolders) {
    for (const LayoutCase& c : kLayouts) {
      SCOPED_TRACE(std::string(folder) + "/" + c.file);
      const fs::path skinFolder = fs::path(MOUSECFG_SOURCE_RES) / folder;
      const std::optional<Json> document = ReadLayout(folder, c.file);
      ASSERT_TRUE(document.has_value());
      CContainerInfo description;
      description.Load(*document);

      const Json& container = (*document)["Containerinfo"];
      BuiltSkin containerSkin(folder, c.containerSkin);
      ASSERT_TRUE(containerSkin.Built()) << containerSkin.Error();
      CControlUI* page = containerSkin.Manager().FindControl(container["containname"].get<std::string>());
      ASSERT_NE(page, nullptr) << container["containname"];
      ShowPagesHolding(*page);
      containerSkin.Manager().EnsureLayout();
      const RECT area = page->GetPos();
      for (const char* image : {"normalimage", "overimage", "downimage"}) {
        const std::string file = container[image].get<std::string>();
        if (!file.empty()) {
          EXPECT_TRUE(fs::is_regular_file(skinFolder / file)) << image << " " << file;
        }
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

// The mouse page applies these descriptions over the skin: each control keeps the place the skin
// lays it out at, its rectangle being that place within the page.
TEST(LayoutsTest, PositionLayoutsPutEachControlWhereTheSkinHasIt) {
  for (const char* folder : kSkinFolders) {
    for (const char* file :
         {"mousekey.json", "mousekey2.json", "mouseadv.json", "mouselight.json", "mousemain.json"}) {
      SCOPED_TRACE(std::string(folder) + "/" + file);
      const std::optional<Json> document =
          ReadLayout(folder, std::string("MouseVanta/MouseA/Position/") + file);
      ASSERT_TRUE(document.has_value());
      CContainerInfo description;
      description.Load(*document);
      BuiltSkin skin(folder, "MainWnd.xml");
      ASSERT_TRUE(skin.Built()) << skin.Error();
      CControlUI* page =
          skin.Manager().FindControl((*document)["Containerinfo"]["containname"].get<std::string>());
      ASSERT_NE(page, nullptr);
      ShowPagesHolding(*page);

      std::vector<RECT> before;
      for (const auto& applier : description.GetAppliers()) {
        const CControlUI* control = skin.Manager().FindControl(applier->GetName());
        ASSERT_NE(control, nullptr) << applier->GetName();
        before.push_back(control->GetPos());
        if (control->IsOwnVisible()) {  // a hidden control has no place in the page
          EXPECT_EQ(Text(applier->GetRect()), Text(Offset(before.back(), page->GetPos())))
              << applier->GetName();
        }
      }
      ASSERT_TRUE(description.ApplyTo(skin.Manager()));
      for (size_t i = 0; i < before.size(); ++i) {
        const CControlUI* control = skin.Manager().FindControl(description.GetAppliers()[i]->GetName());
        EXPECT_EQ(Text(control->GetPos()), Text(before[i])) << control->GetName() << " moved";
      }
    }
  }
}

}  // namespace
}  // namespace mousecfg
